; The monitor's command line:
;   300          show the byte at $0300
;   300.30F      show $0300-$030F, eight bytes a line; .310 goes on from there
;   (return)     show the bytes that follow, up to a multiple of eight
;   300: A9 00   store bytes from $0300 on; a line that starts with ':' goes on
;   300G         run the program at $0300 with A, X, Y and P from ACC ...
;                STATUS; its RTS comes back to the monitor. G alone runs from
;                PCL/PCH: after a BRK, the byte after its signature
;   300L         list 20 instructions from $0300; L alone lists the next 20
;   300<800.8FFM copy $0800-$08FF to $0300 on
;   300<800.8FFV compare $0800-$08FF with $0300 on, showing what differs
;   I, N         inverse, normal text
;   Ctrl-E       show the saved registers; a ':' after it changes them
;   Ctrl-Y       call the program at USRADR ($03F8)
;   1 Ctrl-P     print through slot 1 (0 Ctrl-P: the screen again)
;   1 Ctrl-K     read keys through slot 1 (0 Ctrl-K: the keyboard again)
; Several commands may share a line, a program run by G among them.

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export monz, new_line
        .import getln, crout, prbyte, list_line, inport, outport, show_registers

        .code

monz:
        lda #'*' | $80
        sta PROMPT
        jsr new_line
        jsr getln
        jsr run_line
        bra monz

; A carriage return unless the cursor is at the start of a line.
new_line:
        lda CH
        beq @done
        jsr crout
@done:  rts

run_line:
        stz MODE
        ldy #0
        lda INBUF
        cmp #$8D
        bne @command
        lda A1L                 ; a bare return: on to the next multiple of eight
        ora #7
        sta A2L
        lda A1H
        sta A2H
        jmp show_bytes
@command:
        jsr read_number
        sty YSAV
        ldx #command_keys_end - command_keys - 1
@find:  cmp command_keys,x
        beq @found
        dex
        bpl @find
        jmp BELL                ; not a command: the rest of the line is dropped
@found: pha
        cpx #KEEPS_MODE
        bcc @keep_mode
        stz MODE
@keep_mode:
        txa
        asl a
        tax
        jsr @run
        cld                     ; a program run may have left decimal mode on
        pla
        cmp #$8D
        beq @done
        ldy YSAV
        iny
        bra @command
@done:  rts
@run:   jmp (command_routines,x)

; From INBUF,Y on (GETLN has put letters in upper case): skips spaces and
; reads hex digits into A2 (DIGITS bit 7 tells whether there were any). Y
; ends at the character after them, which is returned in A.
read_number:
        stz A2L
        stz A2H
        stz DIGITS
@space: lda INBUF,y
        cmp #' ' | $80
        bne @digit
        iny
        bra @space
@digit: lda INBUF,y
        sec
        sbc #'0' | $80
        cmp #10
        bcc @add
        sbc #'A' - '0' - 10     ; carry is set
        cmp #10
        bcc @end
        cmp #16
        bcs @end
@add:   ldx #4
@shift: asl A2L
        rol A2H
        dex
        bne @shift
        ora A2L
        sta A2L
        lda #$80
        sta DIGITS
        iny
        bra @digit
@end:   lda INBUF,y
        rts

; A space or a return ends a number typed on its own: stored after ':',
; the end of a range after '.', otherwise the address of one byte to show.
end_number:
        bit DIGITS
        bpl @done
        lda MODE
        cmp #':' | $80
        beq store_byte
        stz MODE
        cmp #'.' | $80
        beq show_bytes
        lda A2L
        sta A1L
        lda A2H
        sta A1H
        bra show_bytes
@done:  rts

store_byte:
        lda A2L
        sta (A4L)
        inc A4L
        bne @done
        inc A4H
@done:  rts

; Shows A1 to A2 (just A1 when A2 lies below it), eight bytes a line, and
; leaves A1 just past the last byte shown.
show_bytes:
        jsr address_line
@byte:  lda #' ' | $80
        jsr COUT
        lda (A1L)
        jsr prbyte
        lda A1L                 ; carry set once A1 has reached A2
        cmp A2L
        lda A1H
        sbc A2H
        inc A1L
        bne @moved
        inc A1H
@moved: bcs @done
        lda A1L
        and #7
        bne @byte
        jsr address_line
        bra @byte
@done:  rts

address_line:
        jsr new_line
        lda A1H
        ldx A1L
        jsr PRNTAX
        lda #'-' | $80
        jmp COUT

range:
        jsr take_address
        lda #'.' | $80
        sta MODE
        rts

store:
        bit DIGITS
        bpl @mode
        lda A2L
        sta A4L
        lda A2H
        sta A4H
@mode:  lda #':' | $80
        sta MODE
        rts

go:
        jsr take_pc
        jsr RESTORE
        jmp (PCL)

list:
        jsr take_pc
        lda #20
@line:  pha
        jsr list_line
        pla
        dec a
        bne @line
        rts

printer:
        lda A2L
        jmp outport

keyboard:
        lda A2L
        jmp inport

; A4 (where M and V copy or compare to, and ':' stores) = the number typed.
destination:
        lda A2L
        sta A4L
        lda A2H
        sta A4H
        rts

block_move:
        ldy #0
        jmp MOVE

block_verify:
        ldy #0
        jmp VERIFY

registers:
        jsr show_registers
        lda #ACC
        sta A4L
        stz A4H
        rts

user:   jmp USRADR

; A typed number becomes the address G and L start from.
take_pc:
        bit DIGITS
        bpl @done
        lda A2L
        sta PCL
        lda A2H
        sta PCH
@done:  rts

; A typed number becomes the address the command works on.
take_address:
        bit DIGITS
        bpl @done
        lda A2L
        sta A1L
        lda A2H
        sta A1H
@done:  rts

        .rodata

; Return and space end a number and keep the pending '.' or ':'; every other
; command clears it first.
command_keys:
        .byte $8D, ' ' | $80
KEEPS_MODE = * - command_keys
        .byte '.' | $80, ':' | $80, 'G' | $80, 'L' | $80, $90, $8B, '<' | $80, 'M' | $80
        .byte 'V' | $80, 'I' | $80, 'N' | $80, $85, $99
command_keys_end:
command_routines:
        .word end_number, end_number, range, store, go, list, printer, keyboard, destination, block_move
        .word block_verify, SETINV, SETNORM, registers, user

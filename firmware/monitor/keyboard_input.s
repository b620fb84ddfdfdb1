; Reading keys and lines: the cursor, the keyboard's input routine and the
; line editor.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export rdkey, keyin, rdchar, getln, getln1
        .import crout

        .code

; Shows the flashing cursor on the character under it and reads a key through
; KSW, handing the input routine that character in A and CH in Y.
rdkey:
        ldy CH
        lda (BASL),y
        pha
        and #$3F
        ora #$40
        sta (BASL),y
        pla
        jmp (KSWL)

; Waits for a key, counting RNDL/RNDH up meanwhile, puts the character A back
; at column Y and returns the key (bit 7 set) in A.
keyin:
        inc RNDL
        bne @poll
        inc RNDH
@poll:  bit KBD
        bpl keyin
        sta (BASL),y
        lda KBD
        bit KBDSTRB
        rts

; RDKEY; Escape followed by a key moves the cursor or clears part of the
; window (@ home, A right, B left, C down, D up, E to the end of the line, F to
; the end of the window; I, J, K and M move up, left, right and down and keep
; the Escape going), then the next key is read. Any other key after Escape
; ends it and is dropped. X is kept.
rdchar:
        phx
@read:  jsr RDKEY
        cmp #$9B
        bne @done
@escape:
        jsr RDKEY
        jsr upper_case
        ldx #escape_keys_end - escape_keys - 1
@find:  cmp escape_keys,x
        beq @found
        dex
        bpl @find
        bra @read
@found: phx
        txa
        asl a
        tax
        jsr @run
        pla
        cmp #ESCAPE_GOES_ON
        bcs @escape
        bra @read
@done:  plx
        rts
@run:   jmp (escape_routines,x)

; Right one column; from the last one to the start of the next line.
advance:
        inc CH
        lda CH
        cmp WNDWDTH
        bcc @done
        jmp CR
@done:  rts

; A = key: letters in upper case (the lower-case codes $E0-$FF less $20).
upper_case:
        cmp #$E0
        bcc @done
        and #$DF
@done:  rts

MAXLINE = 248                   ; characters a line holds before the bell

; Prints PROMPT and reads a line into INBUF through RDCHAR, ended by a carriage
; return; X = its length. Letters are taken in upper case and echoed in normal
; video. Backspace takes back the last character, and before the first one
; starts a new prompted line; Ctrl-X starts the line again and the right arrow
; takes the character under the cursor.
getln:
        lda PROMPT
        jsr COUT
getln1:
        ldx #0
@key:   jsr rdchar
        cmp #$88
        beq @backspace
        cmp #$98
        beq @cancel
        cmp #$95
        bne @have_key
        ldy CH                  ; right arrow: the screen's character
        lda (BASL),y
        bmi @have_key
        and #$3F                ; inverse or flashing: as a normal character
        cmp #$20
        bcs @normal
        ora #$40
@normal:
        ora #$80
@have_key:
        jsr upper_case
        cmp #$8D
        beq @end
        cpx #MAXLINE
        bcs @full
        sta INBUF,x
        inx
        jsr echo
        bra @key
@full:  jsr BELL
        bra @key
@backspace:
        txa
        beq @new_line
        dex
        lda #$88
        jsr COUT
        bra @key
@cancel:
        lda #'\' | $80
        jsr COUT
@new_line:
        jsr crout
        bra getln
@end:   sta INBUF,x
        jmp CROUT1

; COUT in normal video.
echo:   ldy INVFLG
        phy
        ldy #$FF
        sty INVFLG
        jsr COUT
        ply
        sty INVFLG
        rts

        .rodata

escape_keys:
        .byte '@' | $80, 'A' | $80, 'B' | $80, 'C' | $80, 'D' | $80, 'E' | $80, 'F' | $80
ESCAPE_GOES_ON = * - escape_keys
        .byte 'I' | $80, 'J' | $80, 'K' | $80, 'M' | $80
escape_keys_end:
escape_routines:
        .word HOME, advance, BS, LF, UP, CLREOL, CLREOP
        .word UP, BS, advance, LF

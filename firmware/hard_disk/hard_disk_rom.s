; The hard disk card's 256-byte slot ROM: a ProDOS block device. Entered at
; $Cn00 it reads block 0 of drive 1 into $0800 and jumps to $0801 with X =
; slot * 16, as ProDOS boot code expects; when drive 1 holds no image it
; hands the boot scan on to the slot below (SLOOP). Its driver, found through
; $CnFF, takes the ProDOS block commands in $42-$47.
;
; The card's registers, at $C080 + slot * 16:
;   +0 write: the command (0 status, 1 read, 2 write, 3 format); resets the data pointer
;   +1 write: the unit ($43: bit 7 set for drive 2)
;   +2 / +3 write: the block, low and high
;   +4 read: carries the command out; the ProDOS error code, 0 when done
;   +5 read / write: the next byte of the card's 512-byte block buffer
;   +6 / +7 read: the unit's block count, low and high
; A block passes through +5 one byte an instruction, as on the fast cards of
; the time: about 15 cycles a byte, 7.7 ms a block at 1 MHz.
;
; The same image serves every slot: the code uses no absolute address of its
; own, only branches within the page.

        .setcpu "65SC02"
        .include "monitor_entries.inc"

LOC0    = $00                   ; the boot scan's pointer to a slot ROM
LOC1    = $01
COMMAND = $42                   ; the ProDOS driver's inputs
UNIT    = $43
BUFFER  = $44
BLOCK   = $46

REG_COMMAND = $C080
REG_UNIT    = $C081
REG_BLOCK   = $C082
REG_EXECUTE = $C084
REG_DATA    = $C085
REG_COUNT   = $C086

CMD_STATUS = 0
CMD_READ   = 1
CMD_WRITE  = 2

        .segment "HARDDISKROM"

; A = $Cn, the page of this ROM, and X = slot * 16, from the return address
; that IORTS leaves on the stack. A macro, not a subroutine: a JSR would name
; an address of one slot.
.macro  find_slot
        jsr IORTS
        tsx
        lda $0100,x
        pha
        asl a
        asl a
        asl a
        asl a
        tax
        pla
.endmacro

; The first four instructions are also the signature of a bootable block
; device: $20, $00, $03 and $3C at offsets 1, 3, 5 and 7.
boot:
        ldx #$20
        ldy #$00
        ldx #$03
        stx $3C
        find_slot
        sta LOC1
        stz LOC0
        stx UNIT                ; drive 1
        lda #CMD_READ
        sta COMMAND
        stz BUFFER
        lda #$08
        sta BUFFER+1
        stz BLOCK
        stz BLOCK+1
        lda LOC1                ; the transfer returns to booted, in this page
        pha
        lda #<(booted - 1)
        pha
        bra transfer
booted: bcs @none
        ldx UNIT
        jmp $0801
@none:  jmp SLOOP               ; nothing to boot here: the slots below

; The ProDOS driver: carry clear and A = 0 when done, else carry set and A
; the error code; X and Y the block count after a status call.
driver:
        find_slot
transfer:
        lda COMMAND
        sta REG_COMMAND,x
        lda UNIT
        sta REG_UNIT,x
        lda BLOCK
        sta REG_BLOCK,x
        lda BLOCK+1
        sta REG_BLOCK+1,x
        ldy #0
        lda COMMAND
        cmp #CMD_WRITE
        bne @execute
@out:   lda (BUFFER),y          ; the block into the card before it is written
        sta REG_DATA,x
        iny
        bne @out
        inc BUFFER+1
@out2:  lda (BUFFER),y
        sta REG_DATA,x
        iny
        bne @out2
        dec BUFFER+1            ; the inputs stay as they came
@execute:
        lda REG_EXECUTE,x
        bne @done
        lda COMMAND
        cmp #CMD_READ
        bne @status
@in:    lda REG_DATA,x
        sta (BUFFER),y
        iny
        bne @in
        inc BUFFER+1
@in2:   lda REG_DATA,x
        sta (BUFFER),y
        iny
        bne @in2
        dec BUFFER+1
@status:
        lda REG_COUNT+1,x
        tay
        lda REG_COUNT,x
        tax
        lda #0
@done:  cmp #1                  ; carry set for an error
        rts

        .res $FC - (* - boot), $00
        .assert * - boot = $FC, error, "the hard disk ROM is larger than its page"
        .word 0                 ; the block count: ask the status call
        .byte $1F               ; two volumes; format, write, read and status
        .byte <driver

; The hard disk tests' boot block: loaded by the card's ROM from block 0 to
; $0800 and entered at $0801 with X = slot * 16. It prints through COUT, then
; calls the card's driver, found through $CnFF, and prints each result:
;   B2=xx        the first byte of block 2 as the run found it
;   S=cc yyxx    status of drive 1: the error code and the block count
;   R=cc W=cc    block 1 read into $1000, and written to block 2
;   E=cc         a read of the block past the last (the count from the status)
;   P=cc         a write to drive 2, whose image is write-protected
;   N=cc         a read from drive 1 of the hard disk card in slot 5, which is empty
; then "DONE", and waits.

        .setcpu "65C02"

COUT    = $FDED
CROUT   = $FD8E
PRBYTE  = $FDDA
COMMAND = $42
UNIT    = $43
BUFFER  = $44
BLOCK   = $46
DRIVER  = $06                   ; the driver's address
SLOT16  = $08
COUNT   = $09                   ; two bytes

        .byte $01               ; ProDOS boot blocks begin so
entry:  stx SLOT16
        txa
        lsr a
        lsr a
        lsr a
        lsr a
        ora #$C0
        sta DRIVER+1
        lda #$FF
        sta DRIVER
        lda (DRIVER)
        sta DRIVER
        ldx #0
@hello: lda hello,x
        beq @said
        ora #$80
        jsr COUT
        inx
        bra @hello
@said:  jsr CROUT

        lda #1                  ; block 2 as found
        ldx #2
        jsr block_to_1000
        ldx #'B'
        lda #'2'
        jsr label_pair
        lda $1000
        jsr PRBYTE
        jsr CROUT

        stz COMMAND             ; status
        lda SLOT16
        sta UNIT
        jsr call
        stx COUNT
        sty COUNT+1
        pha
        lda #'S'
        jsr label
        pla
        jsr PRBYTE
        lda #' '|$80
        jsr COUT
        lda COUNT+1
        jsr PRBYTE
        lda COUNT
        jsr PRBYTE
        jsr CROUT

        lda #1                  ; read block 1
        ldx #1
        jsr block_to_1000
        pha
        lda #'R'
        jsr label
        pla
        jsr PRBYTE
        lda #2                  ; and write it to block 2
        sta COMMAND
        lda #2
        sta BLOCK
        jsr call
        pha
        lda #' '|$80
        jsr COUT
        lda #'W'
        jsr label
        pla
        jsr PRBYTE
        jsr CROUT

        lda #1                  ; the block past the last
        sta COMMAND
        lda COUNT
        sta BLOCK
        lda COUNT+1
        sta BLOCK+1
        jsr call
        pha
        lda #'E'
        jsr label
        pla
        jsr PRBYTE
        jsr CROUT

        lda #2                  ; drive 2, write-protected
        sta COMMAND
        stz BLOCK
        stz BLOCK+1
        lda SLOT16
        ora #$80
        sta UNIT
        jsr call
        pha
        lda #'P'
        jsr label
        pla
        jsr PRBYTE
        jsr CROUT

        lda #$C5                ; the card in slot 5: no image
        sta DRIVER+1
        lda #$FF
        sta DRIVER
        lda (DRIVER)
        sta DRIVER
        lda #1
        sta COMMAND
        lda #$50
        sta UNIT
        jsr call
        pha
        lda #'N'
        jsr label
        pla
        jsr PRBYTE
        jsr CROUT

        ldx #0
@done:  lda done,x
        beq @wait
        ora #$80
        jsr COUT
        inx
        bra @done
@wait:  bra @wait

; Reads block X of drive 1 into $1000 (command A); A = the driver's result.
block_to_1000:
        sta COMMAND
        stx BLOCK
        stz BLOCK+1
        lda SLOT16
        sta UNIT
        stz BUFFER
        lda #$10
        sta BUFFER+1
call:   jmp (DRIVER)

; Prints "A=".
label:  ora #$80
        jsr COUT
        lda #'='|$80
        jmp COUT

; Prints "XA=".
label_pair:
        pha
        txa
        ora #$80
        jsr COUT
        pla
        jmp label

hello:  .byte "HELLO FROM BLOCK 0", 0
done:   .byte "DONE", 0

; Reads the data register of drive 1 in slot 6, motor on, 200 times in a tight
; loop and counts in $E0 the reads that give a whole disk byte (bit 7 set):
; every one when each read gives the next nibble at once, far fewer when the
; disk turns in time and a byte stays in the register only a few cycles of its
; 32. Then waits.

        .setcpu "65C02"

COUNT = $E0

        ldx #$60
        lda $C089,x             ; motor on
        lda $C08A,x             ; drive 1
        lda $C08E,x             ; read mode
        stz COUNT
        ldy #200
@read:  lda $C08C,x
        bpl @next
        inc COUNT
@next:  dey
        bne @read
@done:  bra @done

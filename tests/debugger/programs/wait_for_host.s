; Waits for the host to store a non-zero byte at $0300, counts X down from 3,
; shows "OK" on the text screen and waits for a byte at $0302 before it ends
; the run through the host routine $42 $01 (TYPE = MIXED in Apple.INI).
        .export _main
go      = $0300
finish  = $0302

_main:  sta $C051           ; text
wait:   lda go
        beq wait
        ldx #3
count:  dex
        bne count
        lda #'O' | $80
        sta $0400
        lda #'K' | $80
        sta $0401
idle:   lda finish
        beq idle
        .byte $42, $01      ; end the run

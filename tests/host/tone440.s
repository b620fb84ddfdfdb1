; The speaker toggled 1,760 times, every 1,160 cycles: two seconds of a 439.9 Hz
; square wave at 1,020,484 Hz. Then the program ends through the host routine
; $42 $01 (Apple.INI: [CPU] TYPE = MIXED). Built at $0800.

        .setcpu "65C02"

SPEAKER = $C030
LOW     = $06           ; half periods left, low byte (then high byte)
HIGH    = $07

        lda #$E0        ; 1,760 = 6 x 256 + 224: the low byte first runs out
        sta LOW         ; after 224, then the high byte counts 7 to 1
        lda #$07
        sta HIGH
half:   lda SPEAKER     ; 4
        nop             ; 2
        ldy #229        ; 2
wait:   dey             ; 229 x (2 + 3) - 1 = 1,144
        bne wait
        dec LOW         ; 5
        bne half        ; 3: 1,160 in all
        dec HIGH
        bne half
        .byte $42, $01

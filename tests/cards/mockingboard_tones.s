; Plays what a table asks of the sound card in slot 4, then about a second of
; 440 Hz half periods that read the address the table names ($C030 toggles the
; speaker, $C000 does not), then ends through the host routine $42 $01
; (Apple.INI: [CPU] TYPE = MIXED). Built at $0800; the table is loaded at
; $0900: the address to read (low, high), then entries of three bytes, the
; VIA ($00 or $80), the AY register and its value, ended by $FF.

        .setcpu "65C02"

MB      = $C400
PORTB   = MB + 0
PORTA   = MB + 1
DIRB    = MB + 2
DIRA    = MB + 3
TABLE   = $0900
LOW     = $06
HIGH    = $07
TOUCH   = $FE           ; the address read every half period

        lda TABLE
        sta TOUCH
        lda TABLE+1
        sta TOUCH+1
        lda #$FF        ; port A out, port B bits 0-2 out, both VIAs
        sta DIRA
        sta DIRA+$80
        lda #$07
        sta DIRB
        sta DIRB+$80
        lda #$00        ; /RESET low, then inactive
        sta PORTB
        sta PORTB+$80
        lda #$04
        sta PORTB
        sta PORTB+$80
        ldx #2
entry:  lda TABLE,x
        cmp #$FF
        beq play
        tay
        lda TABLE+1,x   ; the register: latched
        sta PORTA,y
        lda #$07
        sta PORTB,y
        lda #$04
        sta PORTB,y
        lda TABLE+2,x   ; its value: written
        sta PORTA,y
        lda #$06
        sta PORTB,y
        lda #$04
        sta PORTB,y
        inx
        inx
        inx
        bra entry
play:   lda #$70        ; 880 half periods: 112, then 3 x 256
        sta LOW
        lda #$04
        sta HIGH
half:   lda (TOUCH)     ; 5
        ldy #229        ; 2
wait:   dey             ; 229 x 5 - 1 = 1,144
        bne wait
        dec LOW         ; 5
        bne half        ; 3: 1,159 in all, 440.2 Hz
        dec HIGH
        bne half
        .byte $42, $01

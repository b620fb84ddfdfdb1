; Timer 2 of the sound card's second VIA (slot 4, $C480) in one-shot mode:
; one interrupt 5,000 + 1.5 cycles after it is started and none after, however
; often the counter passes $0000 again. The handler counts at $10, keeps the
; flag register as it found it at $11, clears the flag by writing it and keeps
; what the register reads then at $12. Built at $0800.

        .setcpu "65C02"

VIA     = $C480
T2CL    = VIA + 8
T2CH    = VIA + 9
IFR     = VIA + 13
IER     = VIA + 14
IRQV    = $03FE
N       = 5000

        jmp start
handler:
        inc $10
        lda IFR
        sta $11
        lda #$20                ; writing a one clears the flag
        sta IFR
        lda IFR
        sta $12
        lda $45                 ; A as the ROM saved it
        rti
start:  sei
        lda #<handler
        sta IRQV
        lda #>handler
        sta IRQV+1
        stz $10
        lda #$FF
        sta $11
        sta $12
        lda #$A0                ; timer 2's interrupt on
        sta IER
        lda #<N
        sta T2CL
        lda #>N
        sta T2CH
        cli
idle:   bra idle

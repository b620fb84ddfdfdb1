; A C major chord on the sound card in slot 4, C4, E4 and G4 on the three
; channels of both chips (tone periods 244, 193 and 163 at 1,020,484 Hz:
; 261.4, 330.5 and 391.3 Hz), kept up as a music player would: the first VIA's
; timer 1 interrupts 60 times a second and the handler writes the six
; amplitudes again. Runs until the machine is stopped. Built at $0800.

        .setcpu "65C02"

MB      = $C400
PORTB   = MB + 0
PORTA   = MB + 1
DIRB    = MB + 2
DIRA    = MB + 3
T1CL    = MB + 4
T1CH    = MB + 5
ACR     = MB + 11
IER     = MB + 14
IRQV    = $03FE
PERIOD  = 17006         ; 17,008 cycles: 60 a second

        jmp start

; Y = $00 or $80 (the chip), X = register, A = value: latched, then written.
; Leaves A = 4.
write:  pha
        txa
        sta PORTA,y
        lda #$07
        sta PORTB,y
        lda #$04
        sta PORTB,y
        pla
        sta PORTA,y
        lda #$06
        sta PORTB,y
        lda #$04
        sta PORTB,y
        rts

; Both chips: X = register, A = value.
both:   ldy #$00
        pha
        jsr write
        pla
        ldy #$80
        jmp write

handler:
        bit T1CL                ; the flag cleared
        phx
        phy
        ldx #8
@level: lda #$0C
        jsr both
        inx
        cpx #11
        bne @level
        ply
        plx
        lda $45
        rti

start:  sei
        lda #$FF
        sta DIRA
        sta DIRA+$80
        lda #$07
        sta DIRB
        sta DIRB+$80
        stz PORTB               ; /RESET
        stz PORTB+$80
        lda #$04
        sta PORTB
        sta PORTB+$80
        ldx #0
@tone:  lda tones,x
        phx
        jsr both
        plx
        inx
        cpx #6
        bne @tone
        ldx #7                  ; the mixer: the three tones, no noise
        lda #$38
        jsr both
        lda #<handler
        sta IRQV
        lda #>handler
        sta IRQV+1
        lda #$40
        sta ACR
        lda #$C0
        sta IER
        lda #<PERIOD
        sta T1CL
        lda #>PERIOD
        sta T1CH
        cli
idle:   jmp idle

tones:  .byte <244, >244, <193, >193, <163, >163

; Timer 1 of the sound card's first VIA (slot 4) in free-run mode, its
; interrupt every N + 2 = 9,999 cycles, counted at $10-$11 by a handler reached
; through the ROM's interrupt routine and the user vector at $03FE. The main
; program idles in a 3-cycle loop. The ROM's routine and the handler take 47
; cycles, 2 more than a multiple of 3: each interrupt then finds the loop at
; the same point and is taken as long after its time-out as the one before
; (with 45 the loop would drift through its three cycles). Built at $0800.

        .setcpu "65C02"

VIA     = $C400
T1CL    = VIA + 4
T1CH    = VIA + 5
ACR     = VIA + 11
IER     = VIA + 14
IRQV    = $03FE
COUNT   = $10
N       = 9997

        jmp start
handler:                        ; $0803: the ROM has put A back
        bit T1CL                ; the read clears the flag
        nop
        inc COUNT
        bne :+
        inc COUNT+1
:       rti
start:  sei
        lda #<handler
        sta IRQV
        lda #>handler
        sta IRQV+1
        stz COUNT
        stz COUNT+1
        lda #$40                ; timer 1 free-run
        sta ACR
        lda #$C0                ; its interrupt on
        sta IER
        lda #<N
        sta T1CL
        lda #>N
        sta T1CH                ; loads and starts the counter
        cli
idle:   jmp idle

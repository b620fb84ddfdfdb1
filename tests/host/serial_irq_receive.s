; Receives 2,000 bytes through the serial card in slot 1 in its interrupt
; routine only: the card's receive interrupt on (command $09), the handler
; reached through the ROM's interrupt routine and the user vector at $03FE
; reads the status (which clears the interrupt) and the byte into a ring of
; 256. The main program never touches the card: it writes each byte of the
; ring to standard output (host routine $42 $02), then ends the run ($42 $01).
; TYPE = MIXED in Apple.INI. Built at $0800.

        .setcpu "65C02"

status  = $C099
data    = $C098
command = $C09A
IRQV    = $03FE
head    = $06               ; the handler's next slot in the ring
tail    = $07               ; the main program's next byte
count   = $08               ; bytes still to come, 16 bits
ring    = $1000

        jmp start
handler:                        ; the ROM has put A back: kept here
        pha
        phx
        lda status
        and #$08                ; receive register full
        beq :+
        ldx head
        lda data
        sta ring,x
        inc head
:       plx
        pla
        rti

start:  sei
        lda #<handler
        sta IRQV
        lda #>handler
        sta IRQV+1
        stz head
        stz tail
        lda #<2000
        sta count
        lda #>2000
        sta count+1
        lda #$09                ; DTR on, receive interrupts on, transmitter on
        sta command
        cli
wait:   ldx tail
        cpx head
        beq wait
        lda ring,x
        .byte $42, $02          ; to standard output
        inc tail
        lda count
        bne :+
        dec count+1
:       dec count
        lda count
        ora count+1
        bne wait
        .byte $42, $01          ; end the run

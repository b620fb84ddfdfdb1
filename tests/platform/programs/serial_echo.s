; Sends back each of 2,000 bytes it receives through the serial card in slot 1,
; full duplex as a terminal's echo: it waits for "receive full", reads, waits
; for "transmit empty", writes. Then ends the run ($42 $01; TYPE = MIXED).
        .export _main
status  = $C099
data    = $C098
count   = $06               ; bytes still to come, 16 bits

_main:  lda #<2000
        sta count
        lda #>2000
        sta count+1
receive:
        lda status
        and #$08            ; receive register full
        beq receive
        ldy data
transmit:
        lda status
        and #$10            ; transmit register empty
        beq transmit
        sty data
        lda count
        bne low
        dec count+1
low:    dec count
        lda count
        ora count+1
        bne receive
        .byte $42, $01      ; end the run

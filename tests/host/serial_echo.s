; Sends back every byte it receives through the serial card in slot 1, full
; duplex as a terminal's echo: it waits for "receive full", reads, waits for
; "transmit empty", writes; for ever.
status  = $C099
data    = $C098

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
        jmp receive

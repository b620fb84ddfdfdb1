; Receives 2,000 bytes through the serial card in slot 1, looking at it about
; every 500 cycles, and writes each to standard output (host routine $42 $02);
; then ends the run ($42 $01). TYPE = MIXED in Apple.INI.
status  = $C099
data    = $C098
count   = $06               ; bytes still to come, 16 bits

start:  lda #<2000
        sta count
        lda #>2000
        sta count+1
poll:   lda status
        and #$08            ; receive register full
        beq pause
        lda data
        .byte $42, $02      ; to standard output
        lda count
        bne low
        dec count+1
low:    dec count
        lda count
        ora count+1
        beq done
pause:  ldx #96             ; 96 x 5 cycles
delay:  dex
        bne delay
        jmp poll
done:   .byte $42, $01      ; end the run

; Shows a message on the text screen through a subroutine, then ends the run
; itself through the host routine $42 $01 (TYPE = MIXED in Apple.INI).
        .export _main
buffer  = $0300

_main:  sta $C051           ; text
        ldx #0
loop:   lda message,x
        beq done
        jsr print_char
        inx
        bne loop
done:   stx buffer
        .byte $42, $01      ; end the run

print_char:
        ora #$80
        sta $0400,x
        rts

message:
        .byte "HI", 0

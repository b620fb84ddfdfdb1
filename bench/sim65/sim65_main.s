; The loop for sim65: main runs it and returns 0.
        .include "loops.inc"
        .export _main
_main:  lda     #<ROUNDS
        sta     counter
        lda     #>ROUNDS
        sta     counter+1
.ifdef HIRES
        HIRES_LOOP
.else
        ALU_LOOP
.endif
        lda     #0
        tax
        rts

; The loop for the emulator, run from $6000: hi-res graphics shown (for the
; hi-res loop), then the loop, then the host routine that ends the run.
        .include "loops.inc"
        .segment "CODE"
        lda     #<ROUNDS
        sta     counter
        lda     #>ROUNDS
        sta     counter+1
.ifdef HIRES
        bit     $C050   ; graphics
        bit     $C057   ; hi-res
        bit     $C052   ; full screen
        bit     $C054   ; page 1
        HIRES_LOOP
.else
        ALU_LOOP
.endif
        .byte   $42, $01

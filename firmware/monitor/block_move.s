; The block move that BASIC uses to open a gap in memory, with BASIC's own
; calling convention, for programs that call it at $D39A.
;
; In:  LOWTR  = first byte of the block
;      HIGHTR = the byte after its last one
;      HIGHDS = the byte after the last one of the destination
; The copy runs downwards, so the block may move up over itself. On return
; HIGHTR = LOWTR - $100 and HIGHDS = the destination's first byte - $100, as
; BASIC leaves them; X and Y are 0.

        .setcpu "65SC02"

HIGHDS    = $94
HIGHTR    = $96
LOWTR     = $9B
INDEX     = $5E                 ; bytes in the topmost, partial page

        .segment "BLOCKMOVE"

        sec
        lda HIGHTR
        sbc LOWTR
        sta INDEX
        lda HIGHTR+1
        sbc LOWTR+1
        tax
        inx                     ; pages to visit, the partial one included
        sec                     ; both end pointers down to the partial page's base
        lda HIGHTR
        sbc INDEX
        sta HIGHTR
        bcs @source_down
        dec HIGHTR+1
@source_down:
        sec
        lda HIGHDS
        sbc INDEX
        sta HIGHDS
        bcs @destination_down
        dec HIGHDS+1
@destination_down:
        ldy INDEX
        beq @next_page
@copy:  dey
        lda (HIGHTR),y
        sta (HIGHDS),y
        tya
        bne @copy
@next_page:
        dec HIGHTR+1
        dec HIGHDS+1
        dex
        bne @copy
        rts

; COUT1, the screen's output routine: characters go to the cursor position
; inside the text window; carriage return, line feed, backspace and bell move
; the cursor or sound.

        .setcpu "65SC02"
        .include "zeropage.inc"

        .export cout1, backspace, up, line_feed
        .import vtab, vtabz, scroll, bell1

        .code

; A = character; A, X and Y are kept.
cout1:
        sty YSAV1
        pha
        cmp #' ' | $80
        bcc @shown_as_is
        and INVFLG              ; printable: inverse or flashing as INVFLG says
@shown_as_is:
        jsr show
        pla
        ldy YSAV1
        rts

show:
        cmp #$80
        bcc @store              ; screen codes below $80 are stored unchanged
        cmp #' ' | $80
        bcs @store
        cmp #$8D
        beq carriage_return
        cmp #$8A
        beq line_feed
        cmp #$88
        beq backspace
        cmp #$87
        bne @ignored
        jmp bell1
@ignored:
        rts
@store: ldy CH
        sta (BASL),y
        iny
        sty CH
        cpy WNDWDTH
        bcs carriage_return
        rts

carriage_return:
        stz CH
line_feed:
        inc CV
        lda CV
        cmp WNDBTM
        bcs @bottom
        jmp vtabz
@bottom:
        dec CV
        jmp scroll

; Back one column; from the first column to the last one of the line above,
; unless the cursor is on the window's top line.
backspace:
        dec CH
        bpl done
        lda WNDWDTH
        dec a
        sta CH
; Up one line, unless the cursor is on the window's top line.
up:     lda WNDTOP
        cmp CV
        bcs done
        dec CV
        jmp vtab
done:   rts

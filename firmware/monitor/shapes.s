; DRAW and XDRAW: shapes made of short vectors. Each byte of a shape holds up
; to three of them, in bits 0-2, 3-5 and 6-7: bits 0-1 of a vector give its
; direction (0 up, 1 right, 2 down, 3 left) and bit 2 whether a point is
; plotted before each step; the two-bit last vector never plots. Vectors left
; in a byte that are all zero are skipped, and a zero byte ends the shape.

        .setcpu "65SC02"
        .include "zeropage.inc"

        .export draw, xdraw
        .import plot_point, cursor_up, cursor_right, cursor_down, cursor_left

        .code

; X/Y = the shape's first byte (low, high), A = rotation: 16 for each quarter
; turn clockwise, counted in whole quarter turns. Each vector is SCALE steps
; (0: 256) from the cursor on. DRAW plots in HCOLOR1, XDRAW inverts the
; pixels; COLLISIONS counts the points that were lit before.
draw:
        pha
        lda #0
        bra shape
xdraw:
        pha
        lda #$80
shape:  sta DRAWMODE
        stx SHAPEL
        sty SHAPEH
        pla
        lsr a
        lsr a
        lsr a
        lsr a
        and #$03
        sta TURN
        stz COLLISIONS
@byte:  lda (SHAPEL)
        beq @done
        sta SECTIONS
@vector:
        jsr draw_vector
        lsr SECTIONS
        lsr SECTIONS
        lsr SECTIONS
        bne @vector
        inc SHAPEL
        bne @byte
        inc SHAPEH
        bra @byte
@done:  rts

; The vector in bits 0-2 of SECTIONS.
draw_vector:
        lda SCALE
        sta STEPS
@step:  lda SECTIONS
        and #$04
        beq @move
        jsr draw_point
@move:  lda SECTIONS
        clc
        adc TURN
        and #$03
        asl a
        tax
        jsr @go
        dec STEPS
        bne @step
        rts
@go:    jmp (cursor_moves,x)

draw_point:
        ldy HNDX
        lda (HBASL),y
        and HMASK
        and #$7F
        beq @plot
        inc COLLISIONS
@plot:  bit DRAWMODE
        bmi @invert
        jmp plot_point
@invert:
        lda HMASK
        and #$7F
        eor (HBASL),y
        sta (HBASL),y
        rts

        .rodata

cursor_moves:
        .word cursor_up, cursor_right, cursor_down, cursor_left

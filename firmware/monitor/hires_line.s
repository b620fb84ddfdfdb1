; HLIN: a straight line of pixels from the cursor.

        .setcpu "65SC02"
        .include "zeropage.inc"

        .export hlin
        .import plot_point, cursor_up, cursor_right, cursor_down, cursor_left

LEFTWARDS = $80
UPWARDS   = $40
Y_LEADS   = $01

        .code

; A = x low, X = x high, Y = y: the pixels from the cursor to (x, y) take
; HCOLOR1, both ends included; the cursor ends there, Y = HNDX. Each step
; moves along the longer side and, whenever the error term runs out, along
; the shorter one as well.
hlin:
        sec
        sbc HGRX
        sta DXL
        txa
        sbc HGRX+1
        sta DXH
        stz QDRNT
        bpl @vertical
        sec
        lda #0
        sbc DXL
        sta DXL
        lda #0
        sbc DXH
        sta DXH
        lda #LEFTWARDS
        sta QDRNT
@vertical:
        tya
        sec
        sbc HGRY
        bcs @down
        eor #$FF
        adc #1                  ; carry is clear
        pha
        lda #UPWARDS
        tsb QDRNT
        pla
@down:  sta DY
        lda DXH
        bne @lengths
        lda DXL
        cmp DY
        bcs @lengths
        ldx DY                  ; taller than wide: y leads
        sta DY
        stx DXL
        lda #Y_LEADS
        tsb QDRNT
@lengths:
        lda DXH                 ; the error term starts at half the longer side
        lsr a
        sta EH
        lda DXL
        ror a
        sta EL
        ldx DXL                 ; steps: X low, COUNTH high
        lda DXH
        sta COUNTH
        jsr plot_cursor
@step:  txa
        bne @count
        lda COUNTH
        beq @done
        dec COUNTH
@count: dex
        jsr step_leading
        sec
        lda EL
        sbc DY
        sta EL
        lda EH
        sbc #0
        sta EH
        bpl @plot
        clc
        lda EL
        adc DXL
        sta EL
        lda EH
        adc DXH
        sta EH
        jsr step_other
@plot:  jsr plot_cursor
        bra @step
@done:  ldy HNDX
        rts

plot_cursor:
        ldy HNDX
        jmp plot_point

step_leading:
        lda QDRNT
        lsr a
        bcs step_y
step_x: bit QDRNT
        bmi @left
        jmp cursor_right
@left:  jmp cursor_left

step_other:
        lda QDRNT
        lsr a
        bcs step_x
step_y: bit QDRNT
        bvs @up
        jmp cursor_down
@up:    jmp cursor_up

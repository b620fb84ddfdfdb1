; Menu item 3: a hi-res picture drawn on page 1: six bands, one in each of
; the hi-res colours, inside a lit frame.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "demo_zeropage.inc"

        .export hires_screen
        .import wait_key

BAND_ROWS = 32

        .code

hires_screen:
        lda HIRES
        lda TXTCLR
        lda MIXCLR
        lda LOWSCR
        ldx #0                  ; row
@row:   txa
        jsr hires_row
        txa                     ; the band: row / 32, two pattern bytes each
        lsr a
        lsr a
        lsr a
        lsr a
        and #$0E
        tay
        jsr fill_row
        cpx #0                  ; the frame's top and bottom lines
        beq @edge
        cpx #191
        bne @sides
@edge:  lda #$7F
        jsr fill_with
@sides: ldy #0                  ; two lit pixels at the left and right edges
        lda (HPTR),y
        ora #$03
        sta (HPTR),y
        ldy #39
        lda (HPTR),y
        ora #$60
        sta (HPTR),y
        inx
        cpx #192
        bne @row
        jmp wait_key

; Y = band * 2: the row at HPTR takes the band's two bytes in turn, the first
; in even columns.
fill_row:
        lda band_patterns,y
        sta SCRATCH
        lda band_patterns+1,y
        ldy #39
@pair:  sta (HPTR),y
        pha
        lda SCRATCH
        dey
        sta (HPTR),y
        pla
        dey
        bpl @pair
        rts

; A = byte for every column of the row at HPTR.
fill_with:
        ldy #39
@byte:  sta (HPTR),y
        dey
        bpl @byte
        rts

; A = row 0-191: HPTR = its first byte in page 1, $2000 + (row mod 8) * $400
; + (row div 8 mod 8) * $80 + (row div 64) * 40.
hires_row:
        pha
        and #$07
        asl a
        asl a
        ora #>HIRESPAGE1
        sta HPTR+1
        pla
        pha
        lsr a
        lsr a
        lsr a                   ; row div 8
        lsr a                   ; its bit 0 into the carry ($80), bits 1-2 ...
        and #$03                ; ... into the high byte
        ora HPTR+1
        sta HPTR+1
        lda #0
        ror a
        sta HPTR
        pla
        and #$C0                ; (row div 64) * 40 = (row div 64) * 8 * 5
        lsr a
        lsr a
        lsr a                   ; (row div 64) * 8
        sta SCRATCH
        asl a
        asl a
        adc SCRATCH             ; (row div 64) * 40
        adc HPTR
        sta HPTR
        rts

        .rodata

; Even and odd column bytes of each band: violet, green, blue, orange, white
; and black. Bit 7 chooses the colour group; lit pixels at even x show the
; group's first colour, at odd x its second.
band_patterns:
        .byte $55, $2A
        .byte $2A, $55
        .byte $D5, $AA
        .byte $AA, $D5
        .byte $7F, $7F
        .byte $00, $00

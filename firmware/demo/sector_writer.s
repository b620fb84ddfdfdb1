; Writes one sector of track 0 through the controller's write mode: finds the
; sector's address field, then writes a fresh data field after it in the
; 6-and-2 code the boot ROM reads. The drive's motor is switched off at the
; end, which is when the controller puts the track back into the image.

        .setcpu "65SC02"
        .include "demo_zeropage.inc"

        .export write_sector

MOTOROFF  = $C088
SHIFT     = $C08C               ; read: the next disk byte; in write mode: write the latch
LOADLATCH = $C08D
READMODE  = $C08E               ; read after LOADLATCH: bit 7 set when write-protected
WRITEMODE = $C08F

DISK_BYTES_TO_SEARCH = 3 * 6128 ; three turns of a track

; Results in A.
WRITE_DONE      = 0
WRITE_PROTECTED = 1
SECTOR_MISSING  = 2

        .code

; A = physical sector, TEXTPTR = its 256 bytes, X = slot * 16: writes it and
; returns one of the results above in A.
write_sector:
        sta SCRATCH
        jsr split_bytes
        lda LOADLATCH,x
        lda READMODE,x
        bmi @protected
        jsr find_address_field
        bcs @missing
        lda WRITEMODE,x
        ldy #8                  ; a gap before the data field, as it was
@gap:   lda #$FF
        jsr write_byte
        dey
        bne @gap
        lda #$D5
        jsr write_byte
        lda #$AA
        jsr write_byte
        lda #$AD
        jsr write_byte
        stz PREVIOUS
        ldy #85                 ; the secondaries go first, as the reader expects
@secondary:
        lda secondaries,y
        jsr write_value
        dey
        bpl @secondary
        iny
@primary:
        lda (TEXTPTR),y
        lsr a
        lsr a
        jsr write_value
        iny
        bne @primary
        lda #0                  ; the checksum: the last value once more
        jsr write_value
        lda #$DE
        jsr write_byte
        lda #$AA
        jsr write_byte
        lda #$EB
        jsr write_byte
        lda #$FF
        jsr write_byte
        lda READMODE,x
        lda MOTOROFF,x
        lda #WRITE_DONE
        rts
@protected:
        lda #WRITE_PROTECTED
        rts
@missing:
        lda MOTOROFF,x
        lda #SECTOR_MISSING
        rts

; The low two bits of byte i go into secondaries[85 - i mod 86], swapped, at
; bits 1-0 for bytes 0-85, 3-2 for 86-171 and 5-4 for 172-255: so the bytes
; are taken from the top down, each pair pushed in at the bottom.
split_bytes:
        ldy #85
@clear: lda #0
        sta secondaries,y
        dey
        bpl @clear
        phx
        ldx #2                  ; byte 255 belongs to secondaries[2]
        ldy #255
@byte:  lda (TEXTPTR),y
        lsr a
        rol secondaries,x
        lsr a
        rol secondaries,x
        inx
        cpx #86
        bcc @next
        ldx #0
@next:  dey
        cpy #$FF
        bne @byte
        plx
        rts

; Reads on until just past the address field of track 0, sector SCRATCH:
; carry clear when found, set when the search gave up.
find_address_field:
        lda #<DISK_BYTES_TO_SEARCH
        sta BUDGET
        lda #>DISK_BYTES_TO_SEARCH
        sta BUDGET+1
@search:
        jsr read_byte
        bcs @done
@mark:  cmp #$D5
        bne @search
        jsr read_byte
        bcs @done
        cmp #$AA
        bne @mark
        jsr read_byte
        bcs @done
        cmp #$96
        bne @mark
        ldy #0                  ; volume, track, sector, checksum
@field: jsr read_byte
        bcs @done
        sec
        rol a
        sta address_field,y
        jsr read_byte
        bcs @done
        and address_field,y
        sta address_field,y
        iny
        cpy #4
        bne @field
        lda address_field+1
        bne @search
        lda address_field+2
        cmp SCRATCH
        bne @search
        ldy #3                  ; the field's closing bytes
@close: jsr read_byte
        bcs @done
        dey
        bne @close
@done:  rts

; A = the next disk byte; carry set once BUDGET is used up.
read_byte:
        lda BUDGET
        bne @count
        lda BUDGET+1
        beq @empty
        dec BUDGET+1
@count: dec BUDGET
@wait:  lda SHIFT,x
        bpl @wait
        clc
        rts
@empty: sec
        rts

; A = a 6-bit value: writes the disk byte for its change from the last one.
write_value:
        phy
        pha
        eor PREVIOUS
        tay
        lda write_table,y
        jsr write_byte
        pla
        sta PREVIOUS
        ply
        rts

write_byte:
        sta LOADLATCH,x
        cmp SHIFT,x
        rts

        .rodata

; The 64 disk bytes of the 6-and-2 code, by value.
write_table:
;             x0   x1   x2   x3   x4   x5   x6   x7   x8   x9   xA   xB   xC   xD   xE   xF
        .byte $96, $97, $9A, $9B, $9D, $9E, $9F, $A6, $A7, $AB, $AC, $AD, $AE, $AF, $B2, $B3 ; $00
        .byte $B4, $B5, $B6, $B7, $B9, $BA, $BB, $BC, $BD, $BE, $BF, $CB, $CD, $CE, $CF, $D3 ; $10
        .byte $D6, $D7, $D9, $DA, $DB, $DC, $DD, $DE, $DF, $E5, $E6, $E7, $E9, $EA, $EB, $EC ; $20
        .byte $ED, $EE, $EF, $F2, $F3, $F4, $F5, $F6, $F7, $F9, $FA, $FB, $FC, $FD, $FE, $FF ; $30

        .bss

secondaries:   .res 86
address_field: .res 4

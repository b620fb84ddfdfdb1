; Writes one sector of track 0 through the controller's write mode: finds the
; sector's address field, then writes a fresh data field after it in the
; 6-and-2 code the boot ROM reads. The drive's motor is switched off at the
; end, which is when the controller puts the track back into the image.
;
; A real drive goes at its own pace: a bit passes the head every 4 cycles, a
; reader must take each disk byte within its 32 cycles, and a writer must load
; the data register every 32 cycles (40 for a self-sync byte of ten bits), or
; the bytes come out with bits lost or added. So the field's disk bytes are all
; worked out before the search, the search reads at the disk's pace, and the
; write loads the register at counted cycles. The counts in the comments are
; the 65C02's; they hold wherever the routine lies, as the write loop has a
; page to itself (no branch crosses a page) and the disk bytes pages of theirs.

        .setcpu "65SC02"
        .include "demo_zeropage.inc"

        .export write_sector

MOTOROFF  = $C088
SHIFT     = $C08C               ; read: the next disk byte; in write mode: shift the register out
LOADLATCH = $C08D               ; in write mode: load the register
READMODE  = $C08E               ; read after LOADLATCH: bit 7 set when write-protected
WRITEMODE = $C08F

SEARCH_PAGES = 3 * 6128 / 256   ; disk bytes the search may read, in 256s: three turns
GAP_SYNCS = 8                   ; self-sync bytes between the address field and the data field

; The data field as it goes onto the disk: prologue, the 86 secondaries,
; the 256 primaries, the checksum, epilogue and one sync more, which carries
; the epilogue's last bit through before the write stops.
FIELD_SECONDARIES = 3
FIELD_PRIMARIES   = FIELD_SECONDARIES + 86
FIELD_CHECKSUM    = FIELD_PRIMARIES + 256
FIELD_EPILOGUE    = FIELD_CHECKSUM + 1
FIELD_LENGTH      = FIELD_EPILOGUE + 4

; Results in A.
WRITE_DONE      = 0
WRITE_PROTECTED = 1
SECTOR_MISSING  = 2

; Takes n cycles (n = 2 or more), changing no register; the odd one's BIT
; changes the flags.
.macro  wait_cycles n
  .if n .mod 2
        bit SCRATCH
        .repeat (n - 3) / 2
        nop
        .endrepeat
  .else
        .repeat n / 2
        nop
        .endrepeat
  .endif
.endmacro

        .code

; A = physical sector, TEXTPTR = its 256 bytes, X = slot * 16, the motor on
; and the head on track 0: writes it and returns one of the results above in A.
write_sector:
        sta SCRATCH
        jsr encode_field
        lda LOADLATCH,x
        lda READMODE,x
        bmi @protected
        jsr find_address_field
        bcs @missing
        jsr write_field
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

; The disk bytes of the data field for TEXTPTR's 256 bytes, into field.
encode_field:
        jsr split_bytes
        phx
        ldx #3
@marks: lda epilogue,x
        sta field + FIELD_EPILOGUE,x
        lda prologue,x
        sta field,x             ; the fourth is the first secondary's, stored below
        dex
        bpl @marks
        stz PREVIOUS
        inx                     ; X = 0: the secondaries go first, the last one first
        ldy #85
@secondary:
        lda secondaries,y
        jsr disk_byte
        sta field + FIELD_SECONDARIES,x
        inx
        dey
        bpl @secondary
        iny
@primary:
        lda (TEXTPTR),y
        lsr a
        lsr a
        jsr disk_byte
        sta field + FIELD_PRIMARIES,y
        iny
        bne @primary
        lda #0                  ; the checksum: the last value once more
        jsr disk_byte
        sta field + FIELD_CHECKSUM
        plx
        rts

; A = a 6-bit value: A = the disk byte for its change from the last one.
disk_byte:
        phy
        tay
        eor PREVIOUS
        sty PREVIOUS
        tay
        lda write_table,y
        ply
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
; carry clear when found, set when the search gave up. Each disk byte is
; looked for within 20 cycles of the one before, well inside its 32.
find_address_field:
        lda #SEARCH_PAGES
        sta BUDGET
        ldy #0
@next:  dey                     ; one more byte read
        bne @read
        dec BUDGET
        beq @missing
@read:  lda SHIFT,x
        bpl @read
@mark:  cmp #$D5
        bne @next
:       lda SHIFT,x
        bpl :-
        cmp #$AA
        bne @mark
:       lda SHIFT,x
        bpl :-
        cmp #$96
        bne @mark
        phy
        ldy #3                  ; volume, track, sector, checksum in 4-and-4 code
@value: lda SHIFT,x
        bpl @value
        sec
        rol a
        sta address_field,y
:       lda SHIFT,x
        bpl :-
        and address_field,y
        sta address_field,y
        dey
        bpl @value
        ply
:       lda SHIFT,x             ; the epilogue, looked at once the field has passed
        bpl :-
        cmp #$DE
        bne @next
:       lda SHIFT,x
        bpl :-
        cmp #$AA
        bne @next
:       lda SHIFT,x
        bpl :-
        lda address_field+3     ; the gap's syncs leave time for the checks
        eor address_field+2
        eor address_field+1
        eor address_field
        bne @next
        lda address_field+2     ; track
        bne @next
        lda address_field+1     ; sector
        cmp SCRATCH
        bne @next
        clc
        rts
@missing:
        sec
        rts

        .segment "TIMED"

; X = slot * 16, the head in the gap after the address field: writes the gap's
; syncs and the data field. Each load of the data register (the STA to
; LOADLATCH) comes 40 cycles after the one before for a sync, 32 for the
; rest; the comments count from that STA to the next.
write_field:
        lda #$FF
        ldy #GAP_SYNCS
        sta WRITEMODE,x
        bra @load
@sync:  wait_cycles 26          ; 26
@load:  sta LOADLATCH,x         ; 5     a sync
        ora SHIFT,x             ; 9
        dey                     ; 11
        bne @sync               ; 14, then 26 more: 40
        wait_cycles 21          ; 13 + 21 = 34
        ldy #0                  ; 36
        lda field,y             ; 40
@first: sta LOADLATCH,x         ; 5     the field's bytes 0-255
        ora SHIFT,x             ; 9
        wait_cycles 12          ; 21
        iny                     ; 23
        beq @second_page        ; 25
        lda field,y             ; 29
        bra @first              ; 32
@second_page:                   ; 26
        lda field + 256,y       ; 30
        nop                     ; 32
@second:
        sta LOADLATCH,x         ; 5     the field's bytes from 256 to its end
        ora SHIFT,x             ; 9
        wait_cycles 12          ; 21
        iny                     ; 23
        lda field + 256,y       ; 27
        cpy #FIELD_LENGTH - 256 ; 29
        bne @second             ; 32
        nop                     ; 31 + 2: the last sync is out
        lda READMODE,x
        lda SHIFT,x
        rts
write_field_end:
        .assert >write_field = >(write_field_end - 1), error, "the write loop must lie in one page"

        .rodata

prologue: .byte $D5, $AA, $AD, 0
epilogue: .byte $DE, $AA, $EB, $FF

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

        .segment "DISKBYTES"

field:         .res FIELD_LENGTH

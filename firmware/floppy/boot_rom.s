; The disk controller's 256-byte slot ROM. Entered at $Cn00 it builds the
; 6-and-2 decoding table, moves the head of drive 1 to track 0, reads
; physical sector 0 of that track into $0800 and jumps to $0801 with X = slot
; * 16. Its sector reader at $Cn5C serves the boot sector for further sectors.
;
; The same image serves every slot, so the code uses no absolute address of
; its own: only branches within the page.

        .setcpu "65SC02"
        .include "monitor_entries.inc"

BUFL      = $26                 ; where the sector goes
BUFH      = $27
SLOT16    = $2B                 ; slot * 16
SECTORFOUND = $2D               ; from the address field being read
TRACKFOUND  = $2E
VOLUME    = $2F
SCRATCH   = $3C
SECTOR    = $3D                 ; the physical sector wanted
TRACK     = $41                 ; the track the head is on
SECTORS_TO_LOAD = $0800         ; the boot sector's first byte: how many to read
BOOT_ENTRY = $0801
SECONDARY = $0300               ; the 86 values holding the low bits of each byte
DECODE    = $02D6               ; indexed by a disk byte ($96-$FF): its 6-bit value

PHASEOFF  = $C080               ; stepper phase 0-3 off / on: + 2 * phase
PHASEON   = $C081
MOTORON   = $C089
DRIVE1    = $C08A
SHIFT     = $C08C               ; the next disk byte (bit 7 set when complete)
READMODE  = $C08E

; Reads the next disk byte into A.
.macro  read_disk_byte
:       lda SHIFT,x
        bpl :-
.endmacro

        .segment "BOOTROM"

; The first four instructions are also the controller's signature, which
; autostart ROMs look for: $20, $00, $03 and $3C at offsets 1, 3, 5 and 7.
boot:
        ldx #$20
        ldy #$00                ; next 6-bit value to hand out
        ldx #$03                ; disk byte AND $7F, counted up
; A disk byte is valid when its bits hold at least one pair of neighbouring
; ones below bit 7 and at most one pair of neighbouring zeros.
candidate:
        stx SCRATCH
        txa
        asl a
        and SCRATCH
        beq @invalid
        txa                     ; pairs of zeros: bit i clear in both x and x/2
        lsr a
        ora #$40
        ora SCRATCH
        eor #$7F
        sta SCRATCH
        dec a                   ; clears the lowest such pair ...
        and SCRATCH
        bne @invalid            ; ... and any left over is one too many
        tya
        sta DECODE + $80,x
        iny
@invalid:
        inx
        bpl candidate

        jsr IORTS               ; our own return address is left below the stack
        tsx
        lda $0100,x             ; $Cn
        asl a
        asl a
        asl a
        asl a
        sta SLOT16
        tax
        lda READMODE,x
        lda DRIVE1,x
        lda MOTORON,x
        ldy #80                 ; enough steps down from the last half-track
@step:  tya
        and #3
        asl a
        ora SLOT16
        tax
        lda PHASEON,x           ; phases 3, 2, 1, 0, ... on in turn walk the head out
        lda PHASEOFF,x
        dey
        bpl @step
        ldx SLOT16
        lda #>$0800
        sta BUFH
        stz BUFL
        stz SECTOR
        stz TRACK

        .res $5C - (* - boot), $EA      ; NOPs: the boot runs on into the reader
        .assert * - boot = $5C, error, "the sector reader must start at $Cn5C"

; X = slot * 16: reads physical sector SECTOR of track TRACK into the page at
; BUFL/BUFH, then moves on to the next sector and page; once SECTOR reaches
; the boot sector's first byte it jumps to $0801.
read_sector:
        clc                     ; carry clear: an address field is wanted
find_field:
        php
@find:  read_disk_byte
@mark:  cmp #$D5
        bne @find
        read_disk_byte
        cmp #$AA
        bne @mark
        read_disk_byte
        plp
        bcs data_field
        cmp #$96
        bne read_sector
        ldy #3                  ; volume, track, sector in 4-and-4 code
@value: read_disk_byte
        sec
        rol a
        sta SCRATCH
        read_disk_byte
        and SCRATCH
        sta SECTORFOUND - 1,y
        dey
        bne @value
        lda SECTORFOUND
        cmp SECTOR
        bne retry
        lda TRACKFOUND
        cmp TRACK
        bne retry
        sec                     ; its data field follows
        bra find_field
retry:  bra read_sector

data_field:
        cmp #$AD
        bne read_sector
        tya                     ; Y is 0 here: the running value starts at 0
        ldy #85
@secondary:                     ; each byte read holds the change from the last value
        sty SCRATCH
:       ldy SHIFT,x
        bpl :-
        eor DECODE,y
        ldy SCRATCH
        sta SECONDARY,y
        dey
        bpl @secondary
        iny
@primary:
        sty SCRATCH
:       ldy SHIFT,x
        bpl :-
        eor DECODE,y
        ldy SCRATCH
        sta (BUFL),y
        iny
        bne @primary
:       ldy SHIFT,x             ; the checksum: the last value once more
        bpl :-
        eor DECODE,y
        bne retry
        ; The low two bits of byte i sit in SECONDARY[85 - i mod 86], in the
        ; pair (i div 86) from the bottom, the two bits swapped.
        ldy #0
@restart:
        ldx #86
@merge: dex
        bmi @restart
        lda (BUFL),y
        lsr SECONDARY,x
        rol a
        lsr SECONDARY,x
        rol a
        sta (BUFL),y
        iny
        bne @merge
        inc BUFH
        inc SECTOR
        lda SECTOR
        cmp SECTORS_TO_LOAD
        ldx SLOT16
        bcc retry
        jmp BOOT_ENTRY

        .assert * - boot <= $100, error, "the boot ROM is larger than its page"

; Physical sector 0 of the demo disk. The controller's ROM loads it at $0800
; and jumps to $0801; it then brings in the rest of track 0 one sector at a
; time through the ROM's sector reader, which comes back here after each.

        .setcpu "65SC02"
        .include "demo_disk.inc"

BUFH      = $27                 ; the ROM reader's page, moved on after each sector
SLOT16    = $2B
SECTOR    = $3D                 ; the next sector, likewise
READER    = $3E                 ; $Cn5C, the ROM's sector reader

        .segment "BOOTSECTOR"

        .byte 1                 ; the ROM itself reads only this sector
boot:
        lda SECTOR
        cmp #COUNTER_SECTOR + 1
        bcs @loaded
        lda SLOT16
        lsr a
        lsr a
        lsr a
        lsr a
        ora #$C0
        sta READER+1
        lda #$5C
        sta READER
        ldx SLOT16
        jmp (READER)
@loaded:
        jmp DEMO_START

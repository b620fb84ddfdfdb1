; Drives the demo disk's sector writer (firmware/demo/sector_writer.s) as the
; demo's menu does: drive 1 of slot 6 with its motor on and the head on track
; 0; writes the 256 bytes at SOURCE into physical sector SECTOR of track 0 and
; leaves the writer's result in STATUS. Linked with the demo's own layout
; (firmware/demo.cfg) in place of the demo program; ends with the undefined
; opcode $DB.

        .setcpu "65SC02"
        .include "demo_zeropage.inc"

        .import write_sector

SECTOR = $E0                    ; input
STATUS = $E1                    ; output: 0 written, 1 write-protected, 2 sector not found
SOURCE = $1700                  ; the page after the program

        .segment "STARTUP"

        ldx #$60
        lda $C089,x             ; motor on
        lda $C08A,x             ; drive 1
        lda #<SOURCE
        sta TEXTPTR
        lda #>SOURCE
        sta TEXTPTR+1
        lda SECTOR
        jsr write_sector
        sta STATUS
        .byte $DB

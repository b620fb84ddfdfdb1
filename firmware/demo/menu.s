; The demo disk's program: counts the boot on the disk, then offers a menu of
; what the machine can show. Reset comes back to the menu.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"
        .include "demo_disk.inc"
        .include "demo_zeropage.inc"

        .import print, print_decimal, normal_style, write_sector
        .import text_screen, lores_screen, hires_screen, echo_screen, tone_screen

WRITE_DONE      = 0
WRITE_PROTECTED = 1

        .segment "STARTUP"

start:
        lda BAS2H               ; the boot ROM's slot * 16
        sta DISK_SLOT
        lda #<menu              ; reset now leads to the menu
        sta SOFTEV
        lda #>menu
        sta SOFTEV+1
        eor #$A5
        sta PWREDUP
        jsr count_boot
        ; fall into menu

menu:
        ldx #$FF
        txs
        jsr SETTXT
        jsr normal_style
        jsr HOME
        lda #8
        sta CH
        jsr print
        .byte "APPLE ][ DEMO DISK MENU", $0D, $0D
        .byte "BOOTED FROM THE DISK IN SLOT ", 0
        lda DISK_SLOT
        lsr a
        lsr a
        lsr a
        lsr a
        ora #'0' | $80
        jsr COUT
        jsr print
        .byte ".", $0D, 0
        jsr show_boot_count
        jsr print
        .byte $0D
        .byte "  1  NORMAL, INVERSE AND FLASHING TEXT", $0D
        .byte "  2  LO-RES COLOUR BARS", $0D
        .byte "  3  HI-RES PICTURE", $0D
        .byte "  4  ECHO KEYS", $0D
        .byte "  5  A TONE", $0D
        .byte "  M  THE MONITOR", $0D, $0D
        .byte "PRESS 1-5 OR M: ", 0
@key:   jsr RDKEY
        cmp #'M' | $80
        beq @monitor
        cmp #'m' | $80
        beq @monitor
        sec
        sbc #'1' | $80
        cmp #(screens_end - screens) / 2
        bcs @key
        asl a
        tax
        jsr @run
        jmp menu
@run:   jmp (screens,x)
@monitor:
        jsr HOME
        jmp MON

show_boot_count:
        lda SAVED
        cmp #WRITE_DONE
        beq @count
        jsr print
        .byte "THE BOOT COUNT WAS NOT SAVED: THE DISK", $0D, 0
        lda SAVED
        cmp #WRITE_PROTECTED
        beq @protected
        jsr print
        .byte "SECTOR WAS NOT FOUND.", $0D, 0
        rts
@protected:
        jsr print
        .byte "IS WRITE-PROTECTED.", $0D, 0
        rts
@count: jsr print
        .byte "THIS DISK HAS BEEN STARTED ", 0
        lda BOOT_COUNT
        sta NUMBER
        lda BOOT_COUNT+1
        sta NUMBER+1
        jsr print_decimal
        lda BOOT_COUNT
        dec a
        ora BOOT_COUNT+1
        bne @times
        jsr print
        .byte " TIME.", $0D, 0
        rts
@times: jsr print
        .byte " TIMES.", $0D, 0
        rts

; Adds one to the count in the counter sector (starting it afresh when the
; sector holds none) and writes the sector back.
count_boot:
        ldx #COUNTER_SIGNATURE_LENGTH - 1
@compare:
        lda COUNTER_SIGNATURE,x
        cmp counter_signature,x
        bne @fresh
        dex
        bpl @compare
        bra @add
@fresh: ldx #COUNTER_SIGNATURE_LENGTH - 1
@copy:  lda counter_signature,x
        sta COUNTER_SIGNATURE,x
        dex
        bpl @copy
        stz BOOT_COUNT
        stz BOOT_COUNT+1
@add:   inc BOOT_COUNT
        bne @write
        inc BOOT_COUNT+1
@write: lda #<COUNTER_PAGE
        sta TEXTPTR
        lda #>COUNTER_PAGE
        sta TEXTPTR+1
        lda #COUNTER_SECTOR
        ldx DISK_SLOT
        jsr write_sector
        sta SAVED
        rts

        .rodata

screens:
        .word text_screen, lores_screen, hires_screen, echo_screen, tone_screen
screens_end:

counter_signature:
        .byte "BOOTS:", $0D, $0A
        .assert * - counter_signature = COUNTER_SIGNATURE_LENGTH, error

; Reset. Text, normal video and the screen and keyboard hooks come back
; first. A cold start (power on, a program calling PWRUP, or page 3 holding
; no valid warm-start vector) sets up the zero page and page 3, shows the
; banner and boots the highest-numbered slot that holds a disk controller,
; else enters the monitor; a warm reset goes where SOFTEV points.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export reset, power_up, boot_below
        .import home, crout

TXTTAB    = $67                 ; BASIC's first pointer; HIMEM is its last

        .code

reset:
        jsr restore_io
        lda SOFTEV+1
        eor #$A5
        cmp PWREDUP
        bne cold_start
        jmp (SOFTEV)

power_up:
        jsr restore_io
cold_start:
        ldx #basic_pointers_end - basic_pointers - 1
@pointer:
        lda basic_pointers,x
        sta TXTTAB,x
        dex
        bpl @pointer
        ldx #page3_vectors_end - page3_vectors - 1
@vector:
        lda page3_vectors,x
        sta BRKV,x
        dex
        bpl @vector
        lda #>MON
        eor #$A5
        sta PWREDUP
        lda #<MON
        sta IRQV
        lda #>MON
        sta IRQV+1
        ldx #2
@dos:   lda dos_warm_start,x
        sta DOSWARM,x
        dex
        bpl @dos
        jsr home
        jsr show_banner
        ; fall into boot_disk

; Boots the highest-numbered slot whose ROM carries the signature of a
; bootable disk: bytes $20, $00, $03 and $3C at offsets 1, 3, 5 and 7. A
; card that finds nothing to boot goes on through SLOOP.
boot_disk:
        ldx #$C8
; The scan from the slot below ROM page X down.
boot_below:
        stz LOC0
@next_slot:
        dex
        cpx #$C0
        beq @none
        stx LOC1
        ldy #7
@byte:  lda (LOC0),y
        cmp disk_signature,y
        bne @next_slot
        dey
        dey
        bpl @byte
        jmp (LOC0)
@none:  jmp MON

restore_io:
        cld
        jsr SETNORM
        jsr INIT
        jsr SETVID
        jsr SETKBD
        bit KBDSTRB
        rts

show_banner:
        lda #(40 - (banner_end - banner)) / 2
        sta CH
        ldx #0
@char:  lda banner,x
        ora #$80
        jsr COUT
        inx
        cpx #banner_end - banner
        bne @char
        jmp crout

        .rodata

disk_signature:
        .byte 0, $20, 0, $00, 0, $03, 0, $3C

banner:
        .byte "APPLE ]["
banner_end:

; An empty BASIC program at $0801 with all memory up to HIMEM free: TXTTAB,
; VARTAB, ARYTAB, STREND, FRETOP, FRESPC and HIMEM.
basic_pointers:
        .word $0801, $0803, $0803, $0803, $C000, $C000, $C000
basic_pointers_end:
        .assert TXTTAB + basic_pointers_end - basic_pointers = HIMEM + 2, error

; A program that ends by jumping to DOS's warm start finds the monitor.
dos_warm_start:
        jmp MONZ

; BRKV, SOFTEV: BRK shows the registers, a warm reset enters the monitor.
page3_vectors:
        .word OLDBRK, MON
page3_vectors_end:

; Menu item 4: every key typed is shown, until Esc.

        .setcpu "65SC02"
        .include "monitor_entries.inc"

        .export echo_screen
        .import print

ESC = $9B

        .code

echo_screen:
        jsr HOME
        jsr print
        .byte "TYPE ANYTHING; ESC FOR THE MENU", $0D, $0D, 0
@key:   jsr RDKEY
        cmp #ESC
        beq @done
        jsr COUT
        bra @key
@done:  rts

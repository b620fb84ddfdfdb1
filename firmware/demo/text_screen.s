; Menu item 1: the three styles of text, and lower case.

        .setcpu "65SC02"
        .include "monitor_entries.inc"

        .export text_screen
        .import print, normal_style, inverse_style, flashing_style

        .code

text_screen:
        jsr HOME
        jsr print
        .byte "NORMAL TEXT", $0D, $0D, 0
        jsr inverse_style
        jsr print
        .byte "INVERSE TEXT", 0
        jsr normal_style
        jsr print
        .byte $0D, $0D, 0
        jsr flashing_style      ; a flashing space would look like the cursor
        jsr print
        .byte "FLASHING", 0
        jsr normal_style
        jsr print
        .byte " ", 0
        jsr flashing_style
        jsr print
        .byte "TEXT", 0
        jsr normal_style
        jsr print
        .byte $0D, $0D
        .byte "and lower case", $0D, $0D
        .byte "PRESS A KEY FOR THE MENU", 0
        jmp RDKEY

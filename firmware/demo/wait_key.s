; Waiting for a key without a cursor, for the graphics screens.

        .setcpu "65SC02"
        .include "hardware.inc"

        .export wait_key

        .code

wait_key:
        bit KBD
        bpl wait_key
        lda KBD
        bit KBDSTRB
        rts

; PR#n and IN#n: pointing the output and input hooks at a slot's firmware.

        .setcpu "65SC02"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export inport, outport

        .code

inport:
        ldx #KSWL
        bra set_hook
outport:
        ldx #CSWL
; A = slot, X = CSWL or KSWL: the hook goes to $Cn00, or for slot 0 back to
; the screen or the keyboard.
set_hook:
        and #$07
        beq @built_in
        ora #$C0
        sta 1,x
        stz 0,x
        rts
@built_in:
        lda built_in_hooks - CSWL,x
        sta 0,x
        lda built_in_hooks - CSWL + 1,x
        sta 1,x
        rts

built_in_hooks:
        .word COUT1             ; CSW
        .word KEYIN             ; KSW

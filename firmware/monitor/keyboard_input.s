; Reading keys and lines: the cursor, the keyboard's input routine and the
; line editor.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

        .export rdkey, keyin, getln, getln1
        .import crout, crout1, bell

        .code

; Shows the flashing cursor on the character under it and reads a key through
; KSW, handing the input routine that character in A and CH in Y.
rdkey:
        ldy CH
        lda (BASL),y
        pha
        and #$3F
        ora #$40
        sta (BASL),y
        pla
        jmp (KSWL)

; Waits for a key, counting RNDL/RNDH up meanwhile, puts the character A back
; at column Y and returns the key (bit 7 set) in A.
keyin:
        inc RNDL
        bne @poll
        inc RNDH
@poll:  bit KBD
        bpl keyin
        sta (BASL),y
        lda KBD
        bit KBDSTRB
        rts

MAXLINE = 248                   ; characters a line holds before the bell

; Prints PROMPT and reads a line into INBUF, ended by a carriage return; X =
; its length. Backspace takes back the last character, Ctrl-X starts the line
; again and the right arrow takes the character under the cursor.
getln:
        lda PROMPT
        jsr COUT
getln1:
        ldx #0
@key:   jsr rdkey
        cmp #$88
        beq @backspace
        cmp #$98
        beq @cancel
        cmp #$95
        bne @have_key
        ldy CH                  ; right arrow: the screen's character
        lda (BASL),y
        bmi @have_key
        and #$3F                ; inverse or flashing: as a normal character
        cmp #$20
        bcs @normal
        ora #$40
@normal:
        ora #$80
@have_key:
        cmp #$8D
        beq @end
        cpx #MAXLINE
        bcs @full
        sta INBUF,x
        inx
        jsr COUT
        bra @key
@full:  jsr bell
        bra @key
@backspace:
        txa
        beq @key
        dex
        lda #$88
        jsr COUT
        bra @key
@cancel:
        lda #'\' | $80
        jsr COUT
        jsr crout
        bra getln
@end:   sta INBUF,x
        jmp crout1

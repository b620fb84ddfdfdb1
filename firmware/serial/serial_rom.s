; The serial card's 2 KB firmware. Its last page appears at $Cn00 in the
; card's slot; the whole image at $C800-$CFFF once the card has been touched.
;
; PR#n points the output hook CSW at $Cn00, IN#n the input hook KSW. The first
; call through $Cn00 finds out which hook it came through and moves that hook
; on to the output or the input entry, which later calls use. Output goes to
; the 6551 and is shown on the screen too; input takes the first character
; from either the 6551 or the keyboard. Drivers that know the firmware
; protocol reach the 6551 through its four routines instead. The line
; settings are the card's own, as configured for it.

        .setcpu "65SC02"
        .include "hardware.inc"
        .include "zeropage.inc"
        .include "monitor_entries.inc"

ACIA_DATA   = IOBASE + 8
ACIA_STATUS = IOBASE + 9
RECEIVED    = $08               ; status: a byte has arrived
SENT        = $10               ; status: the transmitter can take a byte

; Screen holes: $07F8 is the slot of the card that owns $C800-$CFFF, the
; other +0 bytes are that card's scratch.
MSLOT     = $07F8
SLOT16    = $0478               ; slot * 16
KEY       = $04F8               ; the character read
PATIENCE  = $0578               ; outer count of the wait for the transmitter

DIRECTION_UNKNOWN = 0
DIRECTION_OUT     = 1
DIRECTION_IN      = 2

        .segment "SLOTPAGE"

; The caller's A, X and Y are kept on the stack; Y tells the direction. The
; page serves any slot, so it reaches its own entries only by branches. The
; entries are laid out as drivers look for a serial card: SEC at $Cn05 and
; CLC at $Cn07, the firmware protocol's signature at $Cn0B-$Cn0C and the
; offsets of its four routines at $Cn0D-$Cn10.
slot_entry:
        bit IORTS               ; V set: the direction is still to be found
        bvs common
input_entry:
        sec                     ; carry set: input
        .byte $90               ; BCC, never taken after the SEC: it steps over the CLC
output_entry:
        clc                     ; carry clear: output
        clv
        bvc common              ; always
        .byte $01               ; the firmware protocol
        .byte $31               ; a serial card
        .byte <protocol_init, <protocol_read, <protocol_write, <protocol_status
common: pha
        phx
        phy
        ldy #DIRECTION_UNKNOWN
        bvs own_expansion_rom
        ldy #DIRECTION_OUT
        bcc own_expansion_rom
        ldy #DIRECTION_IN
own_expansion_rom:
        jsr IORTS               ; leaves our own return address below the stack
        tsx
        lda $0100,x             ; $Cn
        sta MSLOT
        asl a
        asl a
        asl a
        asl a
        tax
        lda ACIA_STATUS,x       ; touching the card puts its firmware at $C800
        jmp serve

; The firmware protocol's routines, called with X = $Cn and Y = $n0; each
; returns X = 0, no error. The line settings are the card's own.
protocol_init:
        ldx #0
        rts

; A = the next character from the 6551, waiting for it.
protocol_read:
        lda ACIA_STATUS,y
        and #RECEIVED
        beq protocol_read
        lda ACIA_DATA,y
        ldx #0
        rts

; A = a character for the 6551, sent once the transmitter takes it.
protocol_write:
        pha
@wait:  lda ACIA_STATUS,y
        and #SENT
        beq @wait
        pla
        sta ACIA_DATA,y
        ldx #0
        rts

; A = 0: carry set when a character can be sent; A = 1: carry set when one
; has arrived. Any other request: X = 3.
protocol_status:
        ldx #3
        cmp #2
        bcs @done
        lsr a
        lda ACIA_STATUS,y
        bcs @input
        and #SENT
        bra @answer
@input: and #RECEIVED
@answer:
        cmp #1                  ; carry set when the bit is
        ldx #0
@done:  rts

OUTPUT_ENTRY = output_entry - slot_entry
INPUT_ENTRY  = input_entry - slot_entry
        .assert (slot_entry & $FF) = 0, error, "the slot page must start a page"
        .assert INPUT_ENTRY = $05 && OUTPUT_ENTRY = $07, error, "the entries drivers look for"
        .assert * - slot_entry <= $100, error, "the slot page holds one page"

        .segment "FIRMWARE"

; X = slot * 16, Y = direction; the stack holds the caller's Y, X and A.
serve:
        stx SLOT16
        cpy #DIRECTION_UNKNOWN
        bne @known
        jsr find_direction
@known: cpy #DIRECTION_IN
        beq input
        ; fall into output

output:
        tsx
        lda $0103,x             ; the caller's A
        jsr send
        cmp #$8D
        bne @shown
        lda #$8A                ; a line feed after each carriage return
        jsr send
        lda #$8D
@shown: jsr COUT1
        bra return

; Sends A without bit 7, waiting a while for the transmitter; A is kept.
send:
        ldx SLOT16
        pha
        lda #0
        sta PATIENCE
        tay
@wait:  lda ACIA_STATUS,x
        and #SENT
        bne @ready
        dey
        bne @wait
        dec PATIENCE
        bne @wait               ; nobody takes the bytes: drop this one
        pla
        rts
@ready: pla
        pha
        and #$7F
        sta ACIA_DATA,x
        pla
        rts

; Waits for a character from the 6551 or the keyboard; RDKEY left the
; character under the cursor in the caller's A, which goes back on the screen.
input:
        inc RNDL
        bne @poll
        inc RNDH
@poll:  ldx SLOT16
        lda ACIA_STATUS,x
        and #RECEIVED
        bne @serial
        bit KBD
        bpl input
        lda KBD
        bit KBDSTRB
        bra @have_key
@serial:
        lda ACIA_DATA,x
        ora #$80
        cmp #$8A                ; terminals end lines with CR, some with CR LF
        beq input
        cmp #$FF                ; the delete key of a terminal: backspace
        bne @have_key
        lda #$88
@have_key:
        sta KEY
        tsx
        lda $0103,x
        ldy CH
        sta (BASL),y
        lda KEY
        sta $0103,x             ; handed back in A
return: ply
        plx
        pla
        rts

; The first call through $Cn00: a call through CSW when CSW points there,
; else one through KSW when KSW does. The hook is moved on to its own entry;
; a KSW that points at $Cn00 as well is moved to the input entry at once. A
; call through neither hook (a program calling $Cn00 itself) prints A.
; Y = direction.
find_direction:
        ldx #CSWL
        jsr points_here
        bne @not_output
        lda #OUTPUT_ENTRY
        sta CSWL
        ldx #KSWL
        jsr points_here
        bne @output
        lda #INPUT_ENTRY
        sta KSWL
@output:
        ldy #DIRECTION_OUT
        rts
@not_output:
        ldx #KSWL
        jsr points_here
        bne @output
        lda #INPUT_ENTRY
        sta KSWL
        ldy #DIRECTION_IN
        rts

; X = CSWL or KSWL: Z set when that hook points at $Cn00.
points_here:
        lda MSLOT
        cmp 1,x
        bne @done
        lda 0,x
@done:  rts

; The disk tests' program cut short in a write: on the track under the head of
; drive 1 of slot 6 (track 0 at start), find the address field of physical
; sector SECTOR, switch to write mode, write five sync bytes and then the first
; LENGTH nibbles of the data field at FIELD, print "W" and stay in write mode
; for ever, as a program does that is ended in the middle of its write.
; Built at $0800; opcode $42's host routines print (TYPE = MIXED).

        .setcpu "65C02"
        .include "tests/cards/disk_nibbles.inc"

SLOT    = $60           ; slot 6, times 16, for the $C08x,X addressing

SECTOR  = $E0           ; inputs
LENGTH  = $E1           ; two bytes, low first
POINTER = $E3           ; work: the next nibble of FIELD
TEMP    = $E5

FIELD   = $1200

        .code
start:  ldx #SLOT
        lda $C089,x             ; motor on
        lda $C08A,x             ; drive 1
        lda $C08E,x             ; read mode
nextaddr:
        prologue $96
        jsr rd44                ; volume
        jsr rd44                ; track
        jsr rd44                ; sector
        cmp SECTOR
        bne nextaddr
        ldy #5                  ; checksum pair and epilogue
@rest:  jsr rdnib
        dey
        bne @rest

        lda #$FF
        sta $C08F,x             ; write mode
        ora $C08C,x
        ldy #5
@gap:   lda #$FF
        jsr wrnib
        dey
        bne @gap
        lda #<FIELD
        sta POINTER
        lda #>FIELD
        sta POINTER+1
@field: lda LENGTH
        ora LENGTH+1
        beq @done
        lda (POINTER)
        jsr wrnib
        inc POINTER
        bne @count
        inc POINTER+1
@count: lda LENGTH
        bne @low
        dec LENGTH+1
@low:   dec LENGTH
        bra @field
@done:  lda #'W'
        .byte $42, $02          ; write A to standard output
@stay:  bra @stay

        nibble_routines

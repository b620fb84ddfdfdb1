; A small disk routine for the floppy controller tests, written the way DOS 3.3
; reads and writes 16-sector disks: seek drive 1 of slot 6 from track 0 to
; TRACK, read physical sector READSEC into READBUF, write SOURCE to physical
; sector WRITESEC of the same track (none when it is $FF), switch the motor
; off and stop. The read takes each nibble in time for a disk that turns; the
; write does not keep the 32 cycles a nibble.
; Built at $0800; ends with the undefined opcode $DB.

        .setcpu "65C02"
        .include "tests/cards/disk_nibbles.inc"

SLOT     = $60          ; slot 6, times 16, for the $C08x,X addressing

TRACK    = $E0          ; inputs
READSEC  = $E1
WRITESEC = $E2
FOUNDTRK = $E3          ; outputs: the track the read sector's address field names
STATUS   = $E4          ; 0, 1 write-protected, 2 bad data checksum
PHASE    = $E5          ; work
COUNT    = $E6
WANT     = $E7
TEMP     = $E8
RUNNING  = $E9

READBUF  = $1000
SOURCE   = $1100
NBUF1    = $1200        ; 256 six-bit primaries
NBUF2    = $1300        ; 86 six-bit secondaries
XLATE    = $1400        ; disk byte -> six-bit value

        .code
start:  ldx #SLOT
        stz STATUS
        jsr makexlate
        lda $C089,x             ; motor on
        lda $C08A,x             ; drive 1
        jsr seek
        lda READSEC
        jsr readsector
        jsr postnib
        jsr prenib
        lda WRITESEC
        jsr writesector
        lda $C088,x             ; motor off
        .byte $DB

; XLATE[write62[v]] = v
makexlate:
        phx
        ldx #63
@next:  lda write62,x
        tay
        txa
        sta XLATE,y
        dex
        bpl @next
        plx
        rts

; Two half-steps per track: each switches on the next phase up and the
; previous one off.
seek:   stz PHASE
        lda TRACK
        asl a
        beq @done
        sta COUNT
@step:  lda PHASE
        asl a
        ora #SLOT
        sta TEMP                ; the phase now on
        lda PHASE
        inc a
        and #3
        sta PHASE
        asl a
        ora #SLOT
        tay
        lda $C081,y             ; next phase on
        ldy TEMP
        lda $C080,y             ; previous phase off
        dec COUNT
        bne @step
@done:  rts

        nibble_routines

; Reads until the address field of sector A, its epilogue included, has passed.
findaddr:
        sta WANT
nextaddr:
        prologue $96
        jsr rd44                ; volume
        jsr rd44                ; track
        sta FOUNDTRK
        jsr rd44                ; sector
        cmp WANT
        bne nextaddr
        jsr rd44                ; checksum
        jsr rdnib               ; $DE $AA $EB
        jsr rdnib
        jsr rdnib
        rts

; Reads sector A's data field: 86 secondaries into NBUF2 from the top down,
; then 256 primaries into NBUF1, each nibble the difference from the last.
readsector:
        jsr findaddr
        prologue $AD
        ; Each nibble is taken within its 32 cycles, as on a disk that turns.
        lda #86
        sta COUNT
        lda #0                  ; the running value
@second:
        ldy $C08C,x
        bpl @second
        eor XLATE,y
        ldy COUNT
        dey
        sta NBUF2,y
        sty COUNT
        bne @second
@primary:
        ldy $C08C,x
        bpl @primary
        eor XLATE,y
        ldy COUNT
        sta NBUF1,y
        iny
        sty COUNT
        bne @primary
@check: ldy $C08C,x             ; checksum: the last value itself
        bpl @check
        eor XLATE,y
        beq @good
        lda #2
        sta STATUS
@good:  rts

; NBUF1/NBUF2 -> READBUF: byte y takes its low two bits, swapped, from
; NBUF2[85 - y mod 86], shifted down on each pass.
postnib:
        phx
        ldy #0
@pass:  ldx #86
@byte:  dex
        bmi @pass
        lda NBUF1,y
        lsr NBUF2,x
        rol a
        lsr NBUF2,x
        rol a
        sta READBUF,y
        iny
        bne @byte
        plx
        rts

; SOURCE -> NBUF1/NBUF2, three passes over the bytes from 1 downward.
prenib: phx
        ldx #0
        ldy #2
@byte:  dey
        lda SOURCE,y
        lsr a
        rol NBUF2,x
        lsr a
        rol NBUF2,x
        sta NBUF1,y
        inx
        cpx #86
        bcc @byte
        ldx #0
        tya
        bne @byte
        ldx #85
@mask:  lda NBUF2,x
        and #$3F
        sta NBUF2,x
        dex
        bpl @mask
        plx
        rts

; Finds sector A's address field and writes a data field after it.
writesector:
        cmp #$FF                ; none
        beq @none
        jsr findaddr
        lda $C08D,x
        lda $C08E,x             ; bit 7: write-protected
        bmi @protected
        lda #$FF
        sta $C08F,x             ; write mode
        ora $C08C,x
        ldy #5
@sync:  lda #$FF
        jsr wrnib
        dey
        bne @sync
        lda #$D5
        jsr wrnib
        lda #$AA
        jsr wrnib
        lda #$AD
        jsr wrnib
        stz RUNNING
        ldy #86
@second:
        dey
        lda NBUF2,y
        jsr wrdiff
        cpy #0
        bne @second
@primary:
        lda NBUF1,y
        jsr wrdiff
        iny
        bne @primary
        lda RUNNING
        jsr wrvalue             ; checksum
        lda #$DE
        jsr wrnib
        lda #$AA
        jsr wrnib
        lda #$EB
        jsr wrnib
        lda $C08E,x             ; read mode
@none:  rts
@protected:
        lda #1
        sta STATUS
        rts

; Writes the disk byte of (A xor RUNNING); RUNNING = A. Keeps Y.
wrdiff: pha
        eor RUNNING
        jsr wrvalue
        pla
        sta RUNNING
        rts

wrvalue:
        phy
        tay
        lda write62,y
        ply
        jmp wrnib

write62:
        .byte $96, $97, $9A, $9B, $9D, $9E, $9F, $A6
        .byte $A7, $AB, $AC, $AD, $AE, $AF, $B2, $B3
        .byte $B4, $B5, $B6, $B7, $B9, $BA, $BB, $BC
        .byte $BD, $BE, $BF, $CB, $CD, $CE, $CF, $D3
        .byte $D6, $D7, $D9, $DA, $DB, $DC, $DD, $DE
        .byte $DF, $E5, $E6, $E7, $E9, $EA, $EB, $EC
        .byte $ED, $EE, $EF, $F2, $F3, $F4, $F5, $F6
        .byte $F7, $F9, $FA, $FB, $FC, $FD, $FE, $FF

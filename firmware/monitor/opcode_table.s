; What the disassembler knows of each 65C02 opcode: its mnemonic and its
; addressing mode, as two 16 x 16 grids by high (rows) and low (columns) nibble.

        .setcpu "65SC02"

        .export opcode_mnemonics, opcode_modes, mnemonic_names, bit_number_mnemonics
        .export mode_lengths, mode_formats, mode_format_starts

        .enum
        M_UND
        M_ADC
        M_AND
        M_ASL
        M_BBR
        M_BBS
        M_BCC
        M_BCS
        M_BEQ
        M_BIT
        M_BMI
        M_BNE
        M_BPL
        M_BRA
        M_BRK
        M_BVC
        M_BVS
        M_CLC
        M_CLD
        M_CLI
        M_CLV
        M_CMP
        M_CPX
        M_CPY
        M_DEC
        M_DEX
        M_DEY
        M_EOR
        M_INC
        M_INX
        M_INY
        M_JMP
        M_JSR
        M_LDA
        M_LDX
        M_LDY
        M_LSR
        M_NOP
        M_ORA
        M_PHA
        M_PHP
        M_PHX
        M_PHY
        M_PLA
        M_PLP
        M_PLX
        M_PLY
        M_RMB
        M_ROL
        M_ROR
        M_RTI
        M_RTS
        M_SBC
        M_SEC
        M_SED
        M_SEI
        M_SMB
        M_STA
        M_STX
        M_STY
        M_STZ
        M_TAX
        M_TAY
        M_TRB
        M_TSB
        M_TSX
        M_TXA
        M_TXS
        M_TYA
        .endenum

        .rodata

; Three letters per mnemonic, in the order above.
mnemonic_names:
        .byte "???ADCANDASLBBRBBSBCCBCSBEQBITBMIBNEBPLBRABRKBVCBVSCLCCLDCLICLV"
        .byte "CMPCPXCPYDECDEXDEYEORINCINXINYJMPJSRLDALDXLDYLSRNOPORAPHAPHPPHX"
        .byte "PHYPLAPLPPLXPLYRMBROLRORRTIRTSSBCSECSEDSEISMBSTASTXSTYSTZTAXTAY"
        .byte "TRBTSBTSXTXATXSTYA"
        .assert * - mnemonic_names = 3 * (M_TYA + 1), error

; Mnemonics written with the bit number they act on, taken from the opcode.
bit_number_mnemonics:
        .byte M_RMB, M_SMB, M_BBR, M_BBS

opcode_mnemonics:
;               x0     x1     x2     x3     x4     x5     x6     x7     x8     x9     xA     xB     xC     xD     xE     xF
        .byte M_BRK, M_ORA, M_UND, M_UND, M_TSB, M_ORA, M_ASL, M_RMB, M_PHP, M_ORA, M_ASL, M_UND, M_TSB, M_ORA, M_ASL, M_BBR ; 0x
        .byte M_BPL, M_ORA, M_ORA, M_UND, M_TRB, M_ORA, M_ASL, M_RMB, M_CLC, M_ORA, M_INC, M_UND, M_TRB, M_ORA, M_ASL, M_BBR ; 1x
        .byte M_JSR, M_AND, M_UND, M_UND, M_BIT, M_AND, M_ROL, M_RMB, M_PLP, M_AND, M_ROL, M_UND, M_BIT, M_AND, M_ROL, M_BBR ; 2x
        .byte M_BMI, M_AND, M_AND, M_UND, M_BIT, M_AND, M_ROL, M_RMB, M_SEC, M_AND, M_DEC, M_UND, M_BIT, M_AND, M_ROL, M_BBR ; 3x
        .byte M_RTI, M_EOR, M_UND, M_UND, M_UND, M_EOR, M_LSR, M_RMB, M_PHA, M_EOR, M_LSR, M_UND, M_JMP, M_EOR, M_LSR, M_BBR ; 4x
        .byte M_BVC, M_EOR, M_EOR, M_UND, M_UND, M_EOR, M_LSR, M_RMB, M_CLI, M_EOR, M_PHY, M_UND, M_UND, M_EOR, M_LSR, M_BBR ; 5x
        .byte M_RTS, M_ADC, M_UND, M_UND, M_STZ, M_ADC, M_ROR, M_RMB, M_PLA, M_ADC, M_ROR, M_UND, M_JMP, M_ADC, M_ROR, M_BBR ; 6x
        .byte M_BVS, M_ADC, M_ADC, M_UND, M_STZ, M_ADC, M_ROR, M_RMB, M_SEI, M_ADC, M_PLY, M_UND, M_JMP, M_ADC, M_ROR, M_BBR ; 7x
        .byte M_BRA, M_STA, M_UND, M_UND, M_STY, M_STA, M_STX, M_SMB, M_DEY, M_BIT, M_TXA, M_UND, M_STY, M_STA, M_STX, M_BBS ; 8x
        .byte M_BCC, M_STA, M_STA, M_UND, M_STY, M_STA, M_STX, M_SMB, M_TYA, M_STA, M_TXS, M_UND, M_STZ, M_STA, M_STZ, M_BBS ; 9x
        .byte M_LDY, M_LDA, M_LDX, M_UND, M_LDY, M_LDA, M_LDX, M_SMB, M_TAY, M_LDA, M_TAX, M_UND, M_LDY, M_LDA, M_LDX, M_BBS ; Ax
        .byte M_BCS, M_LDA, M_LDA, M_UND, M_LDY, M_LDA, M_LDX, M_SMB, M_CLV, M_LDA, M_TSX, M_UND, M_LDY, M_LDA, M_LDX, M_BBS ; Bx
        .byte M_CPY, M_CMP, M_UND, M_UND, M_CPY, M_CMP, M_DEC, M_SMB, M_INY, M_CMP, M_DEX, M_UND, M_CPY, M_CMP, M_DEC, M_BBS ; Cx
        .byte M_BNE, M_CMP, M_CMP, M_UND, M_UND, M_CMP, M_DEC, M_SMB, M_CLD, M_CMP, M_PHX, M_UND, M_UND, M_CMP, M_DEC, M_BBS ; Dx
        .byte M_CPX, M_SBC, M_UND, M_UND, M_CPX, M_SBC, M_INC, M_SMB, M_INX, M_SBC, M_NOP, M_UND, M_CPX, M_SBC, M_INC, M_BBS ; Ex
        .byte M_BEQ, M_SBC, M_SBC, M_UND, M_UND, M_SBC, M_INC, M_SMB, M_SED, M_SBC, M_PLX, M_UND, M_UND, M_SBC, M_INC, M_BBS ; Fx

; Addressing modes; each has an operand length and a format below.
        .enum
        IMP                     ; implied
        ACC                     ; accumulator
        IMM                     ; #$nn
        ZP_                     ; $nn
        ZPX                     ; $nn,X
        ZPY                     ; $nn,Y
        ABS                     ; $nnnn
        ABX                     ; $nnnn,X
        ABY                     ; $nnnn,Y
        IND                     ; ($nnnn)
        IZX                     ; ($nn,X)
        IZY                     ; ($nn),Y
        ZPI                     ; ($nn)
        AIX                     ; ($nnnn,X)
        REL                     ; branch target
        ZPR                     ; $nn and a branch target
        .endenum

opcode_modes:
;             x0   x1   x2   x3   x4   x5   x6   x7   x8   x9   xA   xB   xC   xD   xE   xF
        .byte IMP, IZX, IMP, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, ACC, IMP, ABS, ABS, ABS, ZPR ; 0x
        .byte REL, IZY, ZPI, IMP, ZP_, ZPX, ZPX, ZP_, IMP, ABY, ACC, IMP, ABS, ABX, ABX, ZPR ; 1x
        .byte ABS, IZX, IMP, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, ACC, IMP, ABS, ABS, ABS, ZPR ; 2x
        .byte REL, IZY, ZPI, IMP, ZPX, ZPX, ZPX, ZP_, IMP, ABY, ACC, IMP, ABX, ABX, ABX, ZPR ; 3x
        .byte IMP, IZX, IMP, IMP, IMP, ZP_, ZP_, ZP_, IMP, IMM, ACC, IMP, ABS, ABS, ABS, ZPR ; 4x
        .byte REL, IZY, ZPI, IMP, IMP, ZPX, ZPX, ZP_, IMP, ABY, IMP, IMP, IMP, ABX, ABX, ZPR ; 5x
        .byte IMP, IZX, IMP, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, ACC, IMP, IND, ABS, ABS, ZPR ; 6x
        .byte REL, IZY, ZPI, IMP, ZPX, ZPX, ZPX, ZP_, IMP, ABY, IMP, IMP, AIX, ABX, ABX, ZPR ; 7x
        .byte REL, IZX, IMP, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, IMP, IMP, ABS, ABS, ABS, ZPR ; 8x
        .byte REL, IZY, ZPI, IMP, ZPX, ZPX, ZPY, ZP_, IMP, ABY, IMP, IMP, ABS, ABX, ABX, ZPR ; 9x
        .byte IMM, IZX, IMM, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, IMP, IMP, ABS, ABS, ABS, ZPR ; Ax
        .byte REL, IZY, ZPI, IMP, ZPX, ZPX, ZPY, ZP_, IMP, ABY, IMP, IMP, ABX, ABX, ABY, ZPR ; Bx
        .byte IMM, IZX, IMP, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, IMP, IMP, ABS, ABS, ABS, ZPR ; Cx
        .byte REL, IZY, ZPI, IMP, IMP, ZPX, ZPX, ZP_, IMP, ABY, IMP, IMP, IMP, ABX, ABX, ZPR ; Dx
        .byte IMM, IZX, IMP, IMP, ZP_, ZP_, ZP_, ZP_, IMP, IMM, IMP, IMP, ABS, ABS, ABS, ZPR ; Ex
        .byte REL, IZY, ZPI, IMP, IMP, ZPX, ZPX, ZP_, IMP, ABY, IMP, IMP, IMP, ABX, ABX, ZPR ; Fx

;             IMP ACC IMM ZP_ ZPX ZPY ABS ABX ABY IND IZX IZY ZPI AIX REL ZPR
mode_lengths:
        .byte   1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  2,  2,  2,  3,  2,  3

; Operand formats: '1' the byte after the opcode, '2' the word after it, 'R'
; the branch target; other characters are printed as they are.
mode_formats:
f_imp:  .byte 0
f_acc:  .byte "A", 0
f_imm:  .byte "#$1", 0
f_zp:   .byte "$1", 0
f_zpx:  .byte "$1,X", 0
f_zpy:  .byte "$1,Y", 0
f_abs:  .byte "$2", 0
f_abx:  .byte "$2,X", 0
f_aby:  .byte "$2,Y", 0
f_ind:  .byte "($2)", 0
f_inx:  .byte "($1,X)", 0
f_iny:  .byte "($1),Y", 0
f_zpi:  .byte "($1)", 0
f_aix:  .byte "($2,X)", 0
f_rel:  .byte "R", 0
f_zpr:  .byte "$1,R", 0

mode_format_starts:
        .byte f_imp - mode_formats, f_acc - mode_formats, f_imm - mode_formats
        .byte f_zp - mode_formats, f_zpx - mode_formats, f_zpy - mode_formats
        .byte f_abs - mode_formats, f_abx - mode_formats, f_aby - mode_formats
        .byte f_ind - mode_formats, f_inx - mode_formats, f_iny - mode_formats
        .byte f_zpi - mode_formats, f_aix - mode_formats, f_rel - mode_formats
        .byte f_zpr - mode_formats

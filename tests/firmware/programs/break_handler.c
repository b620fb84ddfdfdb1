/* A BRK handler installed with set_brk that resumes the program past each
   BRK and its signature byte. */
#include <6502.h>
#include <stdio.h>

static unsigned char breaks;
static unsigned char at_brk = 1;
static unsigned char first_a;

static void on_break(void) {
    if (breaks++ == 0) first_a = brk_a;
    if (*(unsigned char*)brk_pc != 0x00) at_brk = 0;
    brk_pc += 2;
}

/* The optimiser would drop the load that the handler is to see. */
#pragma optimize(push, off)
int main(void) {
    set_brk(on_break);
    __asm__("lda #$42");
    __asm__("brk");
    __asm__("nop");
    __asm__("brk");
    __asm__("nop");
    reset_brk();
    printf("BREAKS %u A=%02X AT BRK %u\n", breaks, first_a, at_brk);
    return 0;
}
#pragma optimize(pop)

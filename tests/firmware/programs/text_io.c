/* Text through the compiler's conio and stdio libraries on the monitor's
   screen routines, with the machine type as the library finds it. */
#include <apple2.h>
#include <conio.h>
#include <stdio.h>

int main(void) {
    char line[20];
    unsigned char ostype = get_ostype();

    clrscr();
    gotoxy(2, 1);
    cputs("CONIO AT 2,1");
    revers(1);
    cputsxy(0, 3, "INVERSE");
    revers(0);
    gotoxy(0, 5);
    printf("OSTYPE %02X\n", ostype);
    printf("NAME? ");
    fgets(line, sizeof line, stdin);
    printf("HELLO %s", line);
    cputs("KEY? ");
    cprintf("GOT %c", cgetc());
    return 0;
}

/* Adds up the squares of 1 to 10 through a function, leaves the sum at $0300
   for the test to read and shows DONE on the text screen's top line. */
#define RESULT (*(unsigned*)0x0300)
#define TOP_LINE ((char*)0x0400)

unsigned calls;

unsigned square(unsigned n) {
    ++calls;
    return n * n;
}

int main(void) {
    unsigned i;
    unsigned sum = 0;

    for (i = 1; i <= 10; ++i) {
        sum += square(i);
    }
    RESULT = sum;
    TOP_LINE[0] = 'D' | 0x80;
    TOP_LINE[1] = 'O' | 0x80;
    TOP_LINE[2] = 'N' | 0x80;
    TOP_LINE[3] = 'E' | 0x80;
    for (;;) {
    }
    return 0;
}

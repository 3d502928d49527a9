// The processor registers as the debugger's boxes show them, and the boxes' texts read
// back into the registers.
#pragma once

#include <string>

#include "core/machine.h"

struct RegisterTexts {
    std::string pc;  // "%04x"
    std::string a;   // "%02x"
    std::string b;
    std::string x;
    std::string sp;
    std::string cc;
};

// Lower-case hexadecimal texts of the registers.
RegisterTexts register_texts(const Cpu6803& cpu);

// " h i n z v c": a blank before each of the six flag digits, in the order of the label
// "CC flags : H I N Z V C". Bits 6 and 7 of CC are not shown.
std::string flag_digits(int cc);

// Reads X, SP and PC from the first four characters of their texts and A, B and CC from
// the first two, in that order, keeping the low 16 or 8 bits. Nothing is refused.
void store_register_texts(const RegisterTexts& texts, Cpu6803& cpu);

// Machine instructions: the operand's form picks the addressing mode, the shared opcode
// table gives the opcode, and the operand bytes follow it, high byte first.
#include <string>

#include "tools/asm6803/assembler_state.h"
#include "tools/asm6803/text_scan.h"

namespace {

// How the operand is spelled, before the instruction is considered. An address settles its mode
// only in instruction(), which knows the forms the mnemonic has.
enum class OperandForm {
    none,            // nothing, or only a comment
    immediate,       // #expr
    indexed,         // expr,X or ,X
    force_direct,    // <expr
    force_extended,  // >expr
    address,         // expr: direct, extended or a branch target
};

// Two kinds of error are kept apart: syntax_error stops the instruction before any byte is
// emitted, while an error inside expression is reported and the bytes still follow.
struct Operand {
    OperandForm form = OperandForm::none;
    ExprResult expression;
    std::string syntax_error;  // set when the operand cannot be read at all
};

// Reads an optional prefix, an expression and an optional ',X', with pos moving past what was
// accepted. For '5,X' the expression ends at the comma, the form changes from address to indexed,
// and pos ends after the X. The first character decides the form, so text must start at a
// non-blank, as split_line() delivers it.
Operand parse_operand(std::string_view text, const EvalContext& context) {
    Operand operand;
    if (operand_is_empty(text)) return operand;
    std::size_t pos = 0;
    switch (text.front()) {
        case '#':
            operand.form = OperandForm::immediate;
            pos = 1;
            break;
        case '<':
            operand.form = OperandForm::force_direct;
            pos = 1;
            break;
        case '>':
            operand.form = OperandForm::force_extended;
            pos = 1;
            break;
        default: operand.form = OperandForm::address; break;
    }
    // ',X' has no expression to evaluate: expression keeps its default state and pos stays at the
    // comma.
    if (text.front() != ',') {
        operand.expression = evaluate_expression(text, pos, context);
        if (!operand.expression.parsed) {
            operand.syntax_error = operand.expression.error;
            return operand;
        }
    }
    // A second index looks past the blanks for a comma. If there is none, pos must still stand at
    // the blank, since that blank is what marks 'note' in '5 note' as a comment.
    std::size_t after = pos;
    skip_blanks(text, after);
    if (after < text.size() && text[after] == ',') {
        if (operand.form != OperandForm::address) {
            operand.syntax_error = "',X' cannot follow an operand that starts with '" +
                                   std::string(1, text.front()) + "'";
            return operand;
        }
        ++after;
        skip_blanks(text, after);
        // The X must end the operand, so '5,XY' is refused while '5,x ;note' is accepted.
        if (after >= text.size() || (text[after] != 'X' && text[after] != 'x') ||
            !operand_complete_at(text, after + 1)) {
            operand.syntax_error = "bad operand: only X can follow ','";
            return operand;
        }
        operand.form = OperandForm::indexed;
        pos = after + 1;
    }
    if (!operand_complete_at(text, pos)) {
        // What stands at pos is neither a blank nor ';' here, so the quoted word is never empty;
        // cutting it at the next blank or ';' keeps a trailing comment out of the message.
        std::string_view rest = text.substr(pos);
        operand.syntax_error = "unexpected '" +
                               std::string(rest.substr(0, rest.find_first_of(" \t;"))) +
                               "' after the operand";
    }
    return operand;
}

// Names what the programmer wrote rather than the mode tried: an address operand may have been
// tried as direct or extended, hence the default text.
const char* requested_mode_name(OperandForm form) {
    switch (form) {
        case OperandForm::immediate: return "immediate";
        case OperandForm::indexed: return "indexed";
        case OperandForm::force_direct: return "direct";
        case OperandForm::force_extended: return "extended";
        default: return "direct or extended";
    }
}

}  // namespace

// Picks a mode from the operand's form and the forms the mnemonic has, then emits the opcode and
// its operand. Failures before the mode is settled emit nothing. Later ones still emit an operand
// of full width, so that the addresses after this line do not shift and cause further errors.
void Assembler::instruction(const MnemonicForms& forms, std::string_view operand_text) {
    if (forms.has(AddressMode::inherent)) {
        emit_byte(forms.opcode_for(AddressMode::inherent));  // what follows is a comment
        return;
    }
    Operand operand = parse_operand(operand_text, context());
    if (!operand.syntax_error.empty()) {
        error(operand.syntax_error);
        return;
    }
    if (operand.form == OperandForm::none) {
        error("missing operand for " + std::string(forms.name));
        return;
    }

    AddressMode mode = AddressMode::undefined;
    switch (operand.form) {
        case OperandForm::immediate:
            // An instruction without any immediate form gets immediate16 here and is refused by
            // the has() test below.
            mode = forms.has(AddressMode::immediate8) ? AddressMode::immediate8
                                                      : AddressMode::immediate16;
            break;
        case OperandForm::indexed: mode = AddressMode::indexed; break;
        case OperandForm::force_direct: mode = AddressMode::direct; break;
        case OperandForm::force_extended: mode = AddressMode::extended; break;
        case OperandForm::address:
            // Relative is tested first: for a branch, the address is a target to measure from
            // here, not a place in memory to read.
            if (forms.has(AddressMode::relative)) {
                mode = AddressMode::relative;
            } else if (forms.has(AddressMode::direct) && forms.has(AddressMode::extended)) {
                // Direct only when the first pass already knows a page-0 address, so that
                // the instruction keeps its length in the second pass.
                const Value& value = operand.expression.value;
                // A known 255 asks for direct, with one operand byte; 256 asks for extended, with
                // two. An unknown or failed value also asks for extended, which has room for
                // whatever address it turns out to be.
                bool page0 = operand.expression.error.empty() && value.known && value.number >= 0 &&
                             value.number <= 0xFF;
                mode = decide(page0) ? AddressMode::direct : AddressMode::extended;
            } else if (forms.has(AddressMode::extended)) {
                mode = AddressMode::extended;
            } else {
                // Also reached when the mnemonic has neither form; the has() test below then
                // refuses it.
                mode = AddressMode::direct;
            }
            break;
        case OperandForm::none: break;
    }
    // OperandForm::none has already returned, and the other forms have all set a mode, so
    // undefined never reaches this lookup.
    if (!forms.has(mode)) {
        error("addressing mode not available for " + std::string(forms.name) + " (" +
              requested_mode_name(operand.form) + ")");
        return;
    }

    bool value_ok = operand.expression.error.empty();
    if (!value_ok) error(operand.expression.error);
    // A failed expression counts as 0, so the operand bytes below are emitted all the same.
    Value value = value_ok ? operand.expression.value : Value{0, false};
    // Ranges wait for the second pass, when symbols defined further on have their values. A failed
    // expression is left out, as its error has been reported and its 0 means nothing.
    bool check = pass_ == 2 && value_ok;
    // Taken before the opcode is emitted, because a branch offset is counted from the start of the
    // instruction.
    std::int32_t here = location_;
    emit_byte(forms.opcode_for(mode));
    switch (mode) {
        case AddressMode::immediate8:
            // A value that does not fit becomes 0 but still takes its byte. The mask below stores
            // a negative number as two's complement: -1 becomes 0xFF.
            if (check && !fits(value, kImmediate8Field)) value.number = 0;
            emit_byte(value.number & 0xFF);
            break;
        case AddressMode::direct:
            if (check && !fits(value, kDirectField)) value.number = 0;
            emit_byte(value.number & 0xFF);
            break;
        case AddressMode::indexed:
            if (check && !fits(value, kIndexField)) value.number = 0;
            emit_byte(value.number & 0xFF);
            break;
        case AddressMode::immediate16:
            if (check && !fits(value, kImmediate16Field)) value.number = 0;
            emit_word(value.number);
            break;
        case AddressMode::extended:
            if (check && !fits(value, kExtendedField)) value.number = 0;
            emit_word(value.number);
            break;
        case AddressMode::relative: {
            // The processor adds the offset to the address after the two-byte branch. From 256 to
            // 272 it is 272 - 258 = 14, and a branch to itself gives -2, stored as 0xFE. The
            // subtraction is done in 64 bits because a target near the 32-bit limits would
            // overflow.
            std::int64_t offset = static_cast<std::int64_t>(value.number) - (here + 2);
            if (check && (offset < -128 || offset > 127)) {
                error("branch out of range: the target is " + std::to_string(offset) +
                      " bytes away (-128..127)");
                offset = 0;
            }
            emit_byte(static_cast<std::int32_t>(offset & 0xFF));
            break;
        }
        default: break;
    }
}

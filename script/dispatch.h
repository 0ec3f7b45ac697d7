#pragma once
// The single entry of the three-letter commands.
#include <functional>
#include <string>
#include <string_view>

namespace script {

// Every command word, each preceded by ",".
extern const char* const CommandList;

// The word occurs in CommandList.
bool IsListedCommand(std::string_view word);

// Word: three upper-case characters; args: the argument text (upper case, no
// blanks); result lines go below lineIndex. A word that is not listed shows
// " Auswertungsfehler ! " outside a run and is ignored inside one. Failures
// inside a command propagate to the caller (ExecuteLine catches them).
void ExecuteMathCommand(const std::string& word, const std::string& args, int lineIndex);

// The body of one command.
using CommandFn = std::function<void(const std::string& args, int lineIndex)>;
// The listed word has a body (PIX, for one, has none).
bool HasCommandBody(std::string_view word);

// Installs the body of a listed word (an empty function: the word does
// nothing). Returns false for a word that is not listed.
bool SetCommandHandler(std::string_view word, CommandFn fn);
// Every body back to the built-in one (tests).
void ResetCommandHandlers();

}  // namespace script

#pragma once

#include "store/tables.h"

#include <QString>

#include <deque>

namespace pitchlore {

// What to do with a play being imported or restored whose key is already in
// the database. The dialog's answers are the texts "CANCEL", "SKIP",
// "SKIPALL", "REPLACE", "REPLACEALL", a new play name, or empty (the user
// pressed OK on an empty name: the question is asked again).
struct ConflictAnswer
{
    enum Kind { Empty, Cancel, Skip, SkipAll, Replace, ReplaceAll, NewName };
    Kind kind = Empty;
    QString name; // the new name (NewName only)

    static ConflictAnswer fromText(const QString &text);
    QString text() const;
    bool skips() const { return kind == Skip || kind == SkipAll; }
    bool replaces() const { return kind == Replace || kind == ReplaceAll; }
};

// Asked once per conflict. The program answers with its dialog, tests and the
// command-line tool with fixed or scripted answers.
class ConflictResolver
{
public:
    virtual ~ConflictResolver() = default;
    // existing: the key already in the database; allowNewName: whether a new
    // name may be given (complete play lists offer only skip and replace).
    virtual ConflictAnswer resolve(const PlayKey &existing, bool allowNewName) = 0;
};

// Always the same answer (the command-line tool: skip or replace).
class FixedConflictResolver : public ConflictResolver
{
public:
    explicit FixedConflictResolver(ConflictAnswer answer) : mAnswer(std::move(answer)) {}
    ConflictAnswer resolve(const PlayKey &, bool) override { return mAnswer; }

private:
    ConflictAnswer mAnswer;
};

// Answers from a list, in order; "CANCEL" once the list is used up. Records
// the keys it was asked about.
class ScriptedConflictResolver : public ConflictResolver
{
public:
    explicit ScriptedConflictResolver(std::deque<QString> answers = {}) : mAnswers(std::move(answers)) {}
    ConflictAnswer resolve(const PlayKey &existing, bool allowNewName) override;

    QList<PlayKey> asked;

private:
    std::deque<QString> mAnswers;
};

} // namespace pitchlore

/*
 * Writes out the members of an undoable swap command from one macro call, so that such commands
 * differ just in the type, text and accessors given. The constructor hands target and new value to
 * TableSwapOp, and read() and write() are the hooks through which a value is fetched from the item
 * and put into it.
 */
#pragma once

// Defines a command declared with VELTO_TABLE_SWAP_OP: its type id, its undo text (translated in the
// context of the table operations), the cast that checks the target's kind, and the target's getter
// and private setter. Only for the command sources of this folder.

#include <QCoreApplication>

// Must be the context under which the texts are registered for translation; for a text not found
// there translate() returns the untranslated text.
#define VELTO_TABLE_OPS_CONTEXT "Velto::TableLib::TableOperations"

// Cast is the name of a TableItem member function that returns null for the wrong kind; read()
// then gives false and leaves value alone. write() uses the cast's result directly, so it needs an
// item of the right kind. Setter has to be one that stores without pushing: setSize_p fits,
// whereas setSize would push a new command from inside one. Name is unqualified, so the macro
// belongs inside the class's namespace. Text is translated for the constructor and again at each
// label() call.
#define VELTO_DEFINE_SWAP_OP(Name, Type, TypeId, Text, Cast, Getter, Setter)                                 \
    Name::Name(TableItem *target, const Type &value)                                                         \
        : TableSwapOp<Type>(target, value, QCoreApplication::translate(VELTO_TABLE_OPS_CONTEXT, Text))       \
    { }                                                                                                      \
    int Name::typeId() const                                                                                 \
    {                                                                                                        \
        return TypeId;                                                                                       \
    }                                                                                                        \
    QString Name::className() const                                                                          \
    {                                                                                                        \
        return QStringLiteral(#Name);                                                                        \
    }                                                                                                        \
    QString Name::label() const                                                                              \
    {                                                                                                        \
        return QCoreApplication::translate(VELTO_TABLE_OPS_CONTEXT, Text);                                   \
    }                                                                                                        \
    bool Name::read(TableItem *item, Type &value) const                                                      \
    {                                                                                                        \
        auto *typed = item->Cast();                                                                          \
        if (!typed)                                                                                          \
            return false;                                                                                    \
        value = typed->Getter();                                                                             \
        return true;                                                                                         \
    }                                                                                                        \
    void Name::write(TableItem *item, const Type &value) const                                               \
    {                                                                                                        \
        item->Cast()->Setter(value);                                                                         \
    }

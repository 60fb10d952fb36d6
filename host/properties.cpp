// Properties and methods through the class's rows: direct rows read and
// written in the instance data, the others through their functions.
#include "host_state.h"

#include <string.h>

extern "C" {
// The shapes the host assumes for a row's functions; each receives the row's own param after the
// instance.
typedef void (PLUGIN_CALL *IntSetter)(HostInstance, int32_t, int32_t);
typedef void (PLUGIN_CALL *ObjectSetter)(HostInstance, int32_t, HostObject);
typedef int32_t (PLUGIN_CALL *IntGetter)(HostInstance, int32_t);
typedef HostObject (PLUGIN_CALL *ObjectGetter)(HostInstance, int32_t);
typedef intptr_t (PLUGIN_CALL *AnyMethod)(HostInstance, intptr_t, intptr_t, intptr_t, intptr_t);
}

// Exact, case-sensitive match on the row's name; the first match wins, and a class with no rows
// gives null.
const PropertyDefinition *StandInHost::FindProperty(HostControl *c, const char *name)
{
    ControlDefinition *d = c->cls->definition;
    for (uint32_t i = 0; d->properties && i < d->propertyCount; i++)
        if (strcmp(d->properties[i].name, name) == 0)
            return &d->properties[i];
    return nullptr;
}

static void AfterSet(StandInHost *host, HostControl *c, const PropertyDefinition *p)
{
    // Bit 0 of a row's flags asks for a redraw after every successful set.
    if (p->flags & 1)
        host->Redraw(c);
}

// A direct row's field in the instance data: a Boolean is one byte, an
// Integer four.
static char *Field(HostControl *c, const PropertyDefinition *p)
{
    // A direct row's param is the field's byte offset within the instance data.
    return c->block + c->cls->definition->dataOffset + p->param;
}

bool StandInHost::SetInteger(HostControl *c, const char *property, int32_t value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->setter)
        return false;
    // Returns false when there is no such row or no setter. A direct Boolean stores 1 for any
    // nonzero value, so 256 stores 1, not its low byte 0.
    if (p->setter != PLUGIN_DIRECT)
        reinterpret_cast<IntSetter>(p->setter)(c->instance, p->param, value);
    else if (SameNoCase(p->type, "Boolean"))
        *Field(c, p) = (char)(value != 0);
    else
        memcpy(Field(c, p), &value, 4);
    AfterSet(this, c, p);
    return true;
}

bool StandInHost::SetBoolean(HostControl *c, const char *property, bool value)
{
    return SetInteger(c, property, value ? 1 : 0);
}

bool StandInHost::SetObject(HostControl *c, const char *property, HostObject value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    // No String or Picture row of this plug-in is set directly; a real host
    // would have to manage the stored reference's lock itself.
    if (!p || !p->setter || p->setter == PLUGIN_DIRECT)
        return false;
    reinterpret_cast<ObjectSetter>(p->setter)(c->instance, p->param, value);
    AfterSet(this, c, p);
    return true;
}

bool StandInHost::GetInteger(HostControl *c, const char *property, int32_t *value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->getter)
        return false;
    // A direct Boolean is read as an unsigned byte, so stored bytes 1 and 255 read as 1 and 255.
    if (p->getter != PLUGIN_DIRECT)
        *value = reinterpret_cast<IntGetter>(p->getter)(c->instance, p->param);
    else if (SameNoCase(p->type, "Boolean"))
        *value = (unsigned char)*Field(c, p);
    else
        memcpy(value, Field(c, p), 4);
    return true;
}

bool StandInHost::GetBoolean(HostControl *c, const char *property, bool *value)
{
    int32_t v = 0;
    if (!GetInteger(c, property, &v))
        return false;
    *value = (v & 0xFF) != 0;
    return true;
}

bool StandInHost::GetText(HostControl *c, const char *property, std::string *text)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->getter)
        return false;
    // A direct row holds the string pointer itself, which has no lock of ours to give back.
    if (p->getter == PLUGIN_DIRECT) {
        HostString s;
        memcpy(&s, Field(c, p), 4);
        *text = Text(s);
        return true;
    }
    // A getter's answer is treated as a string and then read and unlocked through the object
    // table, so a pointer the host did not make reads as empty and changes no count.
    HostString s = reinterpret_cast<HostString>(reinterpret_cast<ObjectGetter>(p->getter)(c->instance, p->param));
    *text = Text(s);
    // The getter's lock is ours; give it back.
    if (HostObjectRec *o = state_->FindObject(s))
        o->locks--;
    return true;
}

bool StandInHost::GetHostObject(HostControl *c, const char *property, HostObject *value)
{
    const PropertyDefinition *p = FindProperty(c, property);
    if (!p || !p->getter)
        return false;
    if (p->getter == PLUGIN_DIRECT) {
        memcpy(value, Field(c, p), 4);
        return true;
    }
    *value = reinterpret_cast<ObjectGetter>(p->getter)(c->instance, p->param);
    // The getter's lock is ours; give it back.
    if (HostObjectRec *o = state_->FindObject(*value))
        o->locks--;
    return true;
}

static bool FindMethod(HostControl *c, const char *declaration, MethodDefinition **m)
{
    // The declaration must match character for character.
    ControlDefinition *d = c->cls->definition;
    for (uint32_t i = 0; d->methods && i < d->methodCount; i++)
        if (strcmp(d->methods[i].declaration, declaration) == 0) {
            *m = &d->methods[i];
            return true;
        }
    return false;
}

// cdecl lets the caller pass more 32-bit arguments than the callee reads.
static intptr_t CallAny(PluginFunction f, HostInstance instance, std::initializer_list<intptr_t> args)
{
    // Up to four arguments are passed; extra ones are dropped and missing ones are zero.
    intptr_t a[4] = {};
    int i = 0;
    for (intptr_t v : args)
        if (i < 4)
            a[i++] = v;
    return reinterpret_cast<AnyMethod>(f)(instance, a[0], a[1], a[2], a[3]);
}

bool StandInHost::CallMethod(HostControl *c, const char *declaration, std::initializer_list<intptr_t> args,
                             intptr_t *result)
{
    MethodDefinition *m;
    if (!FindMethod(c, declaration, &m) || !m->function)
        return false;
    // The plug-in's answer is stored only when the caller asks for it.
    intptr_t r = CallAny(m->function, c->instance, args);
    if (result)
        *result = r;
    return true;
}

bool StandInHost::CallAssign(HostControl *c, const char *declaration, std::initializer_list<intptr_t> args)
{
    MethodDefinition *m;
    if (!FindMethod(c, declaration, &m) || !m->assign)
        return false;
    // The row's assign function is called and its answer discarded; false when the row has none.
    CallAny(m->assign, c->instance, args);
    return true;
}

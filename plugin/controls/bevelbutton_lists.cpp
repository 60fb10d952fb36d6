// BevelButton's menu rows and action receivers: the lists its methods edit,
// the rows its popup menu is built from, and the receivers told of each
// action. Each row's text and each receiver hold one host lock.
#include "bevelbutton.h"

#include "../frame.h"

// ---------------------------------------------------------------------------
// Menu rows

static void FreeRow(MenuRow *row)
{
    // Releases the lock that NewRow or BevelListAssign took on the row's text, then frees the row.
    host::UnlockString(row->text);
    free(row);
}

void DeleteAllRowsOf(BevelButtonData *data)
{
    // Each row is unlinked from the head before it is freed, so data->rows never points at a freed
    // row and ends up null.
    while (MenuRow *row = data->rows) {
        data->rows = row->next;
        FreeRow(row);
    }
}

// Zero-based walk: a negative index, or one at or past the end (index 2 of a two-row list), gives
// null.
static MenuRow *RowAt(BevelButtonData *data, int32_t index)
{
    if (index < 0)
        return nullptr;
    MenuRow *row = data->rows;
    for (int32_t i = 0; row && i < index; i++)
        row = row->next;
    return row;
}

static void AppendRow(BevelButtonData *data, MenuRow *row)
{
    // Walking the link pointers rather than the rows lets an empty list and a filled one take the
    // same path.
    MenuRow **link = &data->rows;
    while (*link)
        link = &(*link)->next;
    *link = row;
}

static MenuRow *NewRow(HostString text, bool separator)
{
    MenuRow *row = AllocZeroed<MenuRow>();
    if (!row)
        return nullptr;
    row->text = text;
    row->isSeparator = separator;
    // The row holds its own lock on the text until FreeRow. When allocation fails, no lock is
    // taken.
    host::LockString(text);
    return row;
}

// ---------------------------------------------------------------------------
// Action receivers

extern "C" {
// A receiver's PerformAction routine, called with that receiver as its only argument.
typedef void (PLUGIN_CALL *PerformActionRoutine)(HostObject receiver);
}

void NotifyActionReceivers(BevelButtonData *data)
{
    // A receiver may add or remove receivers of this button from inside
    // PerformAction, so the list is walked from a copy that holds its own
    // locks rather than through nodes that may be freed under us.
    int count = 0;
    // Counting first gives the size of the copy.
    for (ReceiverNode *n = data->receivers; n; n = n->next)
        count++;
    if (!count)
        return;
    HostObject *receivers = AllocZeroed<HostObject>(count);
    if (!receivers)
        return;
    int i = 0;
    for (ReceiverNode *n = data->receivers; n; n = n->next) {
        receivers[i++] = n->receiver;
        // The lock keeps a receiver alive through the calls below, even if PerformAction removes
        // its node and that node's lock is released.
        host::LockObject(n->receiver);
    }
    for (i = 0; i < count; i++) {
        // A receiver whose object lacks this interface routine is skipped.
        void *routine = host::GetInterfaceRoutine(receivers[i], "actionNotificationReceiver", "PerformAction");
        if (routine)
            reinterpret_cast<PerformActionRoutine>(routine)(receivers[i]);
    }
    // The copy's locks are released only after every call has returned.
    for (i = 0; i < count; i++)
        host::UnlockObject(receivers[i]);
    free(receivers);
}

void ReleaseAllReceivers(BevelButtonData *data)
{
    while (ReceiverNode *node = data->receivers) {
        data->receivers = node->next;
        // Balances the lock BevelAddReceiver took.
        host::UnlockObject(node->receiver);
        free(node);
    }
}

// ---------------------------------------------------------------------------
// Methods

extern "C" {

void PLUGIN_CALL BevelDeleteAllRows(HostInstance instance)
{
    if (BevelButtonData *data = BevelData(instance))
        DeleteAllRowsOf(data);
}

void PLUGIN_CALL BevelAddRow(HostInstance instance, HostString text)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // When allocation fails, the row is dropped without a word to the caller.
    if (MenuRow *row = NewRow(text, false))
        AppendRow(data, row);
}

void PLUGIN_CALL BevelAddSeparator(HostInstance instance)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    // A separator has no text; BevelListGet returns null for it.
    if (MenuRow *row = NewRow(nullptr, true))
        AppendRow(data, row);
}

void PLUGIN_CALL BevelRemoveRow(HostInstance instance, int32_t index)
{
    BevelButtonData *data = BevelData(instance);
    if (!data || index < 0)
        return;
    MenuRow **link = &data->rows;
    // An index past the end leaves *link null, and the list is unchanged.
    for (int32_t i = 0; *link && i < index; i++)
        link = &(*link)->next;
    if (MenuRow *row = *link) {
        *link = row->next;
        FreeRow(row);
    }
}

void PLUGIN_CALL BevelInsertRow(HostInstance instance, int32_t index, HostString text)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    MenuRow *row = NewRow(text, false);
    if (!row)
        return;
    MenuRow **link = &data->rows;
    // The index is clamped: a negative one inserts at the head, since the loop never runs, and one
    // past the end appends. Index 5 on a two-row list makes the row the third.
    for (int32_t passed = 0; *link && passed < index; passed++)
        link = &(*link)->next;
    row->next = *link;
    *link = row;
}

HostString PLUGIN_CALL BevelListGet(HostInstance instance, int32_t index)
{
    BevelButtonData *data = BevelData(instance);
    MenuRow *row = data ? RowAt(data, index) : nullptr;
    if (!row || row->isSeparator)
        return nullptr;
    // The caller gets a lock of its own on the returned string.
    host::LockString(row->text);
    return row->text;
}

void PLUGIN_CALL BevelListAssign(HostInstance instance, int32_t index, HostString text)
{
    BevelButtonData *data = BevelData(instance);
    MenuRow *row = data ? RowAt(data, index) : nullptr;
    if (!row)
        return;
    // The new text is locked before the old one is unlocked, so assigning a row its own string
    // never drops that string's last lock in between. A separator row takes the text but stays a
    // separator.
    host::LockString(text);
    host::UnlockString(row->text);
    row->text = text;
}

void PLUGIN_CALL BevelAddReceiver(HostInstance instance, HostObject receiver)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    ReceiverNode *node = AllocZeroed<ReceiverNode>();
    if (!node)
        return;
    node->receiver = receiver;
    host::LockObject(receiver);
    // Receivers are added at the head, so the newest is told first. Adding the same receiver twice
    // makes two nodes, and it is told twice.
    node->next = data->receivers;
    data->receivers = node;
}

void PLUGIN_CALL BevelRemoveReceiver(HostInstance instance, HostObject receiver)
{
    BevelButtonData *data = BevelData(instance);
    if (!data)
        return;
    for (ReceiverNode **link = &data->receivers; *link; link = &(*link)->next) {
        ReceiverNode *node = *link;
        // Only the first matching node is removed, so a receiver added twice stays once.
        if (node->receiver == receiver) {
            *link = node->next;
            host::UnlockObject(node->receiver);
            free(node);
            return;
        }
    }
}

}  // extern "C"

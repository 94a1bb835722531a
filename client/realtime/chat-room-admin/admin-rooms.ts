import { moveItemInArray, transferArrayItem } from '@angular/cdk/drag-drop';
import { ChatRoom, ChatRoomGroup, RoomOrderItem } from '../../api/records/chat';

/** A room as the administration page edits it. */
export interface AdminRoom {
  readonly id: string;
  readonly name: string;
  readonly description: string;
  /** Null for an ungrouped room. */
  readonly groupId: string | null;
  readonly isActive: boolean;
  readonly isAdminOnly: boolean;
  readonly isFree: boolean;
  readonly planIds: readonly string[];
  readonly sortOrder: number;
}

/** A room group with its rooms. */
export interface AdminGroup {
  readonly id: string;
  readonly name: string;
  readonly isActive: boolean;
  readonly rooms: readonly AdminRoom[];
}

/** Drop list id of the ungrouped rooms. */
export const UNGROUPED_LIST = 'ungrouped';

/** Drop list id of a group's rooms. */
export function groupListId(groupId: string): string {
  return `group-${groupId}`;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** Reads the administration fields the room list carries beside the common ones. */
export function toAdminRoom(room: ChatRoom): AdminRoom {
  return {
    id: room.id,
    name: room.name,
    description: text(room['description']),
    groupId: text(room['groupId']) || null,
    isActive: room['isActive'] !== false,
    isAdminOnly: room.isAdminOnly === true,
    isFree: room['isFree'] !== false,
    planIds: Array.isArray(room['planIds']) ? room['planIds'].filter((id) => typeof id === 'string') : [],
    sortOrder: typeof room['sortOrder'] === 'number' ? room['sortOrder'] : 0,
  };
}

/** Reads a group with its rooms. */
export function toAdminGroup(group: ChatRoomGroup): AdminGroup {
  return {
    id: group.id,
    name: group.name,
    isActive: group['isActive'] !== false,
    rooms: (group.rooms ?? []).map(toAdminRoom),
  };
}

/** The rooms in display order. */
export function bySortOrder(rooms: readonly AdminRoom[]): AdminRoom[] {
  return [...rooms].sort((a, b) => a.sortOrder - b.sortOrder);
}

/** Every list a room can sit in, in display order: the ungrouped one first, then one per group. */
export interface RoomLists {
  readonly ungrouped: readonly AdminRoom[];
  readonly groups: readonly AdminGroup[];
}

/** A place in one of the lists. */
export interface ListPlace {
  readonly listId: string;
  readonly index: number;
}

function listIds(lists: RoomLists): string[] {
  return [UNGROUPED_LIST, ...lists.groups.map((group) => groupListId(group.id))];
}

/**
 * Moves a room and numbers every list afresh, so that each room carries the group and position
 * it is shown at. Unknown lists leave everything as it was.
 */
export function moveRoom(lists: RoomLists, from: ListPlace, to: ListPlace): RoomLists {
  const ids = listIds(lists);
  const rooms = [lists.ungrouped, ...lists.groups.map((group) => group.rooms)].map((list) => [...list]);
  const source = rooms[ids.indexOf(from.listId)];
  const target = rooms[ids.indexOf(to.listId)];
  if (!source || !target || !source[from.index]) return lists;
  if (source === target) moveItemInArray(source, from.index, to.index);
  else transferArrayItem(source, target, from.index, to.index);
  const numbered = (list: AdminRoom[], groupId: string | null) =>
    list.map((room, sortOrder) => ({ ...room, groupId, sortOrder }));
  return {
    ungrouped: numbered(rooms[0], null),
    groups: lists.groups.map((group, index) => ({ ...group, rooms: numbered(rooms[index + 1], group.id) })),
  };
}

/**
 * Where the keyboard's "Move up" or "Move down" takes a room: one step within its list, or across
 * the edge into the neighbouring list, so that every drop a pointer can make is reachable. Null at
 * the very top and bottom.
 */
export function stepPlace(lists: RoomLists, from: ListPlace, step: -1 | 1): ListPlace | null {
  const ids = listIds(lists);
  const sizes = [lists.ungrouped.length, ...lists.groups.map((group) => group.rooms.length)];
  const list = ids.indexOf(from.listId);
  const index = from.index + step;
  if (index >= 0 && index < sizes[list]) return { listId: from.listId, index };
  const neighbour = list + step;
  if (neighbour < 0 || neighbour >= ids.length) return null;
  return { listId: ids[neighbour], index: step < 0 ? sizes[neighbour] : 0 };
}

/** The complete order the service stores: ungrouped rooms first, then group by group. */
export function orderItems(lists: RoomLists): RoomOrderItem[] {
  return [
    ...lists.ungrouped.map((room, sortOrder) => ({ id: room.id, sortOrder })),
    ...lists.groups.flatMap((group) =>
      group.rooms.map((room, sortOrder) => ({ id: room.id, groupId: group.id, sortOrder })),
    ),
  ];
}

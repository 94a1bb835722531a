import { getJson, signInDemo } from './accounts.ts';

interface Named {
  id: string;
  name: string;
}

/** Ids of a demo community and one of its rooms, as a member finds them. */
export async function findRoom(
  serviceUrl: string,
  token: string,
  communityName: string,
  roomName: string,
): Promise<{ communityId: string; roomId: string }> {
  const mine = await getJson<{ communities: Named[] }>(serviceUrl, '/community/mine', token);
  const community = mine.communities.find((c) => c.name === communityName);
  if (!community) throw new Error(`no community "${communityName}"`);
  const sidebar = await getJson<{ ungroupedRooms: Named[]; groups: { rooms: Named[] }[] }>(
    serviceUrl,
    `/community/${community.id}/chatrooms/sidebar`,
    token,
  );
  const rooms = [...sidebar.ungroupedRooms, ...sidebar.groups.flatMap((group) => group.rooms)];
  const room = rooms.find((r) => r.name === roomName);
  if (!room) throw new Error(`no room "${roomName}" in "${communityName}"`);
  return { communityId: community.id, roomId: room.id };
}

/** A demo user writes in a room over the API, as another member's client would. */
export async function writeInRoom(
  serviceUrl: string,
  authorEmail: string,
  place: { community: string; room: string },
  content: string,
  mentionedUserIds: string[] = [],
): Promise<{ communityId: string; roomId: string }> {
  const author = await signInDemo(serviceUrl, authorEmail);
  const ids = await findRoom(serviceUrl, author.token, place.community, place.room);
  await sendJson(
    serviceUrl,
    'POST',
    `/community/${ids.communityId}/chatrooms/${ids.roomId}/messages`,
    author.token,
    mentionedUserIds.length > 0 ? { content, mentionedUserIds } : { content },
  );
  return ids;
}

/** Sends a JSON body to an API path as a signed-in user and returns the answer. */
export async function sendJson<T>(
  serviceUrl: string,
  method: 'POST' | 'PUT',
  path: string,
  token: string,
  body: unknown,
): Promise<T> {
  const response = await fetch(`${serviceUrl}/api${path}`, {
    method,
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path} answered ${response.status}: ${await response.text()}`);
  return (await response.json()) as T;
}

/** The id of a community the user belongs to, and the user's role in it (0 member … 3 owner). */
export async function findCommunity(
  serviceUrl: string,
  token: string,
  name: string,
): Promise<{ communityId: string; role: number }> {
  const mine = await getJson<{ communities: (Named & { userRole?: number | null })[] }>(
    serviceUrl,
    '/community/mine',
    token,
  );
  const community = mine.communities.find((c) => c.name === name);
  if (!community) throw new Error(`no community "${name}"`);
  return { communityId: community.id, role: community.userRole ?? 0 };
}

/** Creates a room open to every member as its administrator would, and returns its id. */
export async function createFreeRoom(
  serviceUrl: string,
  token: string,
  communityId: string,
  name: string,
): Promise<string> {
  const rooms = `/community/${communityId}/chatrooms`;
  await sendJson(serviceUrl, 'POST', rooms, token, {
    name,
    isActive: true,
    isAdminOnly: false,
    isFree: true,
    planIds: [],
  });
  const listed = await getJson<{ rooms: Named[] }>(serviceUrl, rooms, token);
  const room = listed.rooms.find((r) => r.name === name);
  if (!room) throw new Error(`room "${name}" was not listed after it was created`);
  return room.id;
}

/** The names of the rooms a member's sidebar lists, top to bottom. */
export async function sidebarNames(serviceUrl: string, token: string, communityId: string): Promise<string[]> {
  const sidebar = await getJson<{ ungroupedRooms: Named[]; groups: { rooms: Named[] }[] }>(
    serviceUrl,
    `/community/${communityId}/chatrooms/sidebar`,
    token,
  );
  return [...sidebar.ungroupedRooms, ...sidebar.groups.flatMap((group) => group.rooms)].map((room) => room.name);
}

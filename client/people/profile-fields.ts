import { ProfileUpdateRequest, User } from '../api/records/account';
import { SocialLinkField } from '../api/records/social-links';
import { DEFAULT_PROFILE_COLOR } from '../foundation/session/user';

/** The social links in the order the forms and the public profile show them. */
export const SOCIAL_LINK_FIELDS: readonly SocialLinkField[] = [
  'twitterHandle',
  'gitHubHandle',
  'linkedInUrl',
  'youTubeUrl',
  'instagramHandle',
  'tikTokHandle',
  'facebookUrl',
  'discordUrl',
  'twitchHandle',
  'threadsHandle',
  'blueskyHandle',
];

/** Every text the profile form edits; the e-mail address and the pictures are not among them. */
export const PROFILE_FORM_FIELDS = [
  'firstName',
  'lastName',
  'username',
  'displayName',
  'bio',
  'profileColor',
  'location',
  'website',
  ...SOCIAL_LINK_FIELDS,
] as const;

/** One field of the profile form. */
export type ProfileFormField = (typeof PROFILE_FORM_FIELDS)[number];

/** The profile form's texts as typed. */
export type ProfileForm = Readonly<Record<ProfileFormField, string>>;

/**
 * Fields whose value the client opens as an address. They are checked here and by the service,
 * and opened only through the host bridge, because a profile is written by anybody and read by
 * everybody.
 */
export const ADDRESS_FIELDS: ReadonlyMap<ProfileFormField, string> = new Map<ProfileFormField, string>([
  ['website', 'Website'],
  ['linkedInUrl', 'LinkedIn'],
  ['youTubeUrl', 'YouTube'],
  ['facebookUrl', 'Facebook'],
  ['discordUrl', 'Discord'],
]);

export const NAMES_REQUIRED = 'First name and last name are required.';
export const USERNAME_RULE = 'Username must be 3-30 characters: letters, numbers, or underscores.';
export const USERNAME_TAKEN = 'Username is already taken.';

const USERNAME = /^[A-Za-z0-9_]{3,30}$/;
// A scheme of http or https, then a host, then anything without blanks or control characters.
const WEB_ADDRESS = /^https?:\/\/[^/?#\s\p{Cc}][^\s\p{Cc}]*$/iu;

/** True for an absolute http or https address with a host; the service applies the same rule. */
export function isWebAddress(text: string): boolean {
  return WEB_ADDRESS.test(text);
}

/** The form filled from a user record; missing texts are empty and the colour falls back to the default. */
export function formFromUser(user: User): ProfileForm {
  const form = Object.fromEntries(PROFILE_FORM_FIELDS.map((field) => [field, user[field] ?? ''])) as Record<
    ProfileFormField,
    string
  >;
  form.profileColor ||= DEFAULT_PROFILE_COLOR;
  return form;
}

/**
 * What a save sends: only the fields whose trimmed text differs from what the form was loaded
 * with, a cleared one as "". A form left open while another device saved the profile then
 * changes nothing its user did not touch, and clearing a field is possible at all.
 */
export function profileChanges(
  loaded: Partial<ProfileForm>,
  edited: Partial<ProfileForm>,
  fields: readonly ProfileFormField[] = PROFILE_FORM_FIELDS,
): ProfileUpdateRequest {
  const changes: Partial<Record<ProfileFormField, string>> = {};
  for (const field of fields) {
    const value = (edited[field] ?? '').trim();
    if (value !== (loaded[field] ?? '').trim()) changes[field] = value;
  }
  return changes;
}

/**
 * The form after fresher data arrived: fields the user has not touched since `loaded` take the
 * fresh value, edited ones stay as typed.
 */
export function rebaseForm(loaded: ProfileForm, edited: ProfileForm, fresh: ProfileForm): ProfileForm {
  const form = { ...edited };
  for (const field of PROFILE_FORM_FIELDS) {
    if (edited[field] === loaded[field]) form[field] = fresh[field];
  }
  return form;
}

/** Why an address field cannot be saved, naming it; null when it is empty or a web address. */
export function addressProblem(field: ProfileFormField, value: string): string | null {
  const label = ADDRESS_FIELDS.get(field);
  const text = value.trim();
  if (!label || !text || isWebAddress(text)) return null;
  return `${label} must be a web address starting with http:// or https://.`;
}

/** The first reason the form cannot be saved, in the order the page checks them; null when it can. */
export function profileProblem(form: ProfileForm, usernameTaken: boolean): string | null {
  if (!form.firstName.trim() || !form.lastName.trim()) return NAMES_REQUIRED;
  const username = form.username.trim();
  if (username && !USERNAME.test(username)) return USERNAME_RULE;
  if (username && usernameTaken) return USERNAME_TAKEN;
  for (const field of ADDRESS_FIELDS.keys()) {
    const problem = addressProblem(field, form[field]);
    if (problem) return problem;
  }
  return null;
}

/** The message shown under the username field while typing; null when the name may be checked. */
export function usernameTypingProblem(value: string): string | null {
  if (value.length < 3) return 'Username must be at least 3 characters';
  if (value.length > 30) return 'Username must be 30 characters or less';
  if (!/^[A-Za-z0-9_]+$/.test(value)) return 'Only letters, numbers, and underscores';
  return null;
}

/** Service options that the account flows need: the readable outbox and quick password hashing. */
export function accountServiceArgs(appUrl: string, allowedOrigins: string[] = []): string[] {
  return [
    '--dev-mail',
    '--fast-password-hashing',
    '--app-url',
    appUrl,
    ...allowedOrigins.flatMap((origin) => ['--allowed-origin', origin]),
  ];
}

/** The link of the newest e-mail the local service "sent" to an address. */
export async function latestMailLink(serviceUrl: string, email: string): Promise<string> {
  const response = await fetch(`${serviceUrl}/api/dev/mail?email=${encodeURIComponent(email)}`);
  const answer = (await response.json()) as { mail?: { link?: string | null } };
  const link = answer.mail?.link;
  if (!response.ok || !link) throw new Error(`no mail with a link for ${email} (${response.status})`);
  return link;
}

/** Creates an account through the API, as the registration page would. */
export async function registerAccount(
  serviceUrl: string,
  account: { email: string; password: string; firstName?: string; lastName?: string },
): Promise<{ token: string; refreshToken: string }> {
  const response = await fetch(`${serviceUrl}/api/auth/register`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ firstName: 'Test', lastName: 'User', themePreference: 'dark', ...account }),
  });
  const answer = (await response.json()) as {
    success?: boolean;
    token?: string;
    refreshToken?: string;
    message?: string;
  };
  if (!answer.success || !answer.token || !answer.refreshToken)
    throw new Error(`registration failed: ${answer.message}`);
  return { token: answer.token, refreshToken: answer.refreshToken };
}

/** The password of every account in the demo world (--seed-demo). */
export const DEMO_PASSWORD = 'cloverhub-demo';

/** A signed-in session as the sign-in endpoint answers it. */
export interface Session {
  token: string;
  refreshToken: string;
  user: { id: string; email: string };
}

/** Signs a demo user (ada@, grace@ or sam@example.com) in over the API. */
export async function signInDemo(serviceUrl: string, email: string): Promise<Session> {
  const response = await fetch(`${serviceUrl}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password: DEMO_PASSWORD }),
  });
  const answer = (await response.json()) as Partial<Session>;
  if (!answer.token || !answer.refreshToken || !answer.user) {
    throw new Error(`demo sign-in of ${email} failed (${response.status})`);
  }
  return { token: answer.token, refreshToken: answer.refreshToken, user: answer.user };
}

/** Reads an API path, such as "/community/mine", as a signed-in user. */
export async function getJson<T>(serviceUrl: string, path: string, token: string): Promise<T> {
  const response = await fetch(`${serviceUrl}/api${path}`, { headers: { Authorization: `Bearer ${token}` } });
  if (!response.ok) throw new Error(`GET ${path} answered ${response.status}`);
  return (await response.json()) as T;
}

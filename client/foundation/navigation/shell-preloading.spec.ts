import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { Route, Router, provideRouter } from '@angular/router';
import { of } from 'rxjs';
import { ShellPreloading } from './shell-preloading';

@Component({ template: '' })
class EmptyPage {}

describe('ShellPreloading', () => {
  it.each([
    ['/login', true, true],
    ['/register?join=x', true, true],
    ['/login', false, false],
    ['/about', true, false],
    ['/login-help', true, false],
  ])('on %s a route flagged %s is loaded ahead: %s', async (url, flagged, loaded) => {
    TestBed.configureTestingModule({ providers: [provideRouter([{ path: '**', component: EmptyPage }])] });
    await TestBed.inject(Router).navigateByUrl(url);
    const route: Route = { path: 'app', data: flagged ? { preloadFromSignIn: true } : {} };
    const load = vi.fn(() => of(true));
    TestBed.inject(ShellPreloading).preload(route, load).subscribe();
    expect(load).toHaveBeenCalledTimes(loaded ? 1 : 0);
  });
});
